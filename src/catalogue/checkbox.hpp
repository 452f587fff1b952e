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

// The develop-panel checkboxes a shortcut toggles. Unlike the other kinds, the raw value is
// the checkbox's display name, blanks included ("Remove Chromatic Aberration").
enum class LRCheckbox {
    removeChromaticAberration,
    profileCorrections,
    invertSelectedMask,
    constrainCrop
};

template <>
struct EnumCases<LRCheckbox> {
    static constexpr auto all = sequentialCases<LRCheckbox, 4>();
};

[[nodiscard]] std::string_view rawValue(LRCheckbox checkbox);
// The raw value followed by " (Disable/Enable)".
[[nodiscard]] std::string_view title(LRCheckbox checkbox);
[[nodiscard]] std::span<const LRPanelLocation> locations(LRCheckbox checkbox);
// The help texts (tooltips) a checkbox with the right title may carry.
[[nodiscard]] std::span<const std::string_view> acceptedHelpTexts(LRCheckbox checkbox);

// Whether a candidate with the right title is this checkbox: it has no help text, or one of
// the accepted ones. With no accepted help texts only a candidate without one qualifies.
[[nodiscard]] bool acceptsHelpText(LRCheckbox checkbox, std::optional<std::string_view> helpText);

template <>
struct ActionableTraits<LRCheckbox> {
    using Configuration = LRShortcutConfiguration;
    static constexpr std::string_view kindName = "LRCheckbox";
    static constexpr std::string_view storageKeyPrefix = "CheckBox - ";
};

}  // namespace velora
