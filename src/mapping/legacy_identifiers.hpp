#pragma once

// Thread-safety: constant data; any thread.
//
// The identifiers an older form of the application keyed its stored entries by, one per
// control that had one, and the user defaults keys it formed from them.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/button.hpp"
#include "catalogue/checkbox.hpp"
#include "catalogue/key.hpp"
#include "catalogue/menu_item.hpp"
#include "catalogue/slider.hpp"

namespace velora {

template <class Kind>
struct LegacyIdentifier final {
    std::string_view identifier;
    Kind kind;
};

// The kinds that had an older form: LRButton, LRCheckbox, LRKey, LRMenuItem, LRSlider.
template <class Kind>
[[nodiscard]] std::span<const LegacyIdentifier<Kind>> legacyIdentifiers();

template <>
std::span<const LegacyIdentifier<LRButton>> legacyIdentifiers<LRButton>();
template <>
std::span<const LegacyIdentifier<LRCheckbox>> legacyIdentifiers<LRCheckbox>();
template <>
std::span<const LegacyIdentifier<LRKey>> legacyIdentifiers<LRKey>();
template <>
std::span<const LegacyIdentifier<LRMenuItem>> legacyIdentifiers<LRMenuItem>();
template <>
std::span<const LegacyIdentifier<LRSlider>> legacyIdentifiers<LRSlider>();

// The older form's keys of one identifier.
struct LegacySliderKeys final {
    std::string step;       // "#stepsize": a number
    std::string decrement;  // "#decrease": an archived shortcut
    std::string increment;  // "#increase": an archived shortcut
};
struct LegacyCheckboxKeys final {
    std::string enable;   // "#checkboxenable"
    std::string disable;  // "#checkboxdisable"
};

[[nodiscard]] LegacySliderKeys legacySliderKeys(std::string_view identifier);
[[nodiscard]] LegacyCheckboxKeys legacyCheckboxKeys(std::string_view identifier);
[[nodiscard]] std::string legacyButtonKey(std::string_view identifier);
[[nodiscard]] std::string legacyKeyKey(std::string_view identifier);
// Chosen by the part before the first "#"; none for an identifier of no menu-item form.
[[nodiscard]] std::optional<std::string> legacyMenuItemKey(std::string_view identifier);

}  // namespace velora
