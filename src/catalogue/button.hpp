#pragma once

// Thread-safety: constant catalogue data; any thread.

#include <optional>
#include <span>
#include <string_view>

#include "catalogue/actionable.hpp"
#include "catalogue/enum_cases.hpp"
#include "catalogue/panel_location.hpp"
#include "catalogue/shortcut_configuration.hpp"

namespace velora {

// The develop-panel buttons a shortcut presses. The raw value of every case is its name.
enum class LRButton { autoStraighten, updateTransform };

template <>
struct EnumCases<LRButton> {
    static constexpr auto all = sequentialCases<LRButton, 2>();
};

[[nodiscard]] std::string_view rawValue(LRButton button);
[[nodiscard]] std::string_view title(LRButton button);
[[nodiscard]] std::span<const LRPanelLocation> locations(LRButton button);

// The help text a button with the right title must carry; none means it must carry none.
// Lightroom shows several buttons titled "Auto" or "Update"; the help text tells them apart.
[[nodiscard]] std::optional<std::string_view> requiredHelpText(LRButton button);

// Whether a candidate with the right title and this help text is the button.
[[nodiscard]] bool acceptsHelpText(LRButton button, std::optional<std::string_view> helpText);

template <>
struct ActionableTraits<LRButton> {
    using Configuration = LRShortcutConfiguration;
    static constexpr std::string_view kindName = "LRButton";
    static constexpr std::string_view storageKeyPrefix = "Button - ";
};

}  // namespace velora
