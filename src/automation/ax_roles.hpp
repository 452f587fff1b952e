#pragma once

// Thread-safety: the tests that read an element run on the thread that calls them (main or
// automation); the tables are constants.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "automation/ax_failure.hpp"
#include "platform/accessibility.hpp"
#include "support/result.hpp"

namespace velora {

// The roles Velora tests.
enum class AXRole { window, scrollArea, slider, checkBox, button, menuBar, menuItem };

inline constexpr std::array<std::string_view, 7> axRoleNames{
    "AXWindow", "AXScrollArea", "AXSlider", "AXCheckBox", "AXButton", "AXMenuBar", "AXMenuItem",
};
[[nodiscard]] constexpr std::string_view name(AXRole role) {
    return axRoleNames[static_cast<std::size_t>(role)];
}

// The subroles Velora tests.
enum class AXSubrole { dialog };

inline constexpr std::array<std::string_view, 1> axSubroleNames{"AXDialog"};
[[nodiscard]] constexpr std::string_view name(AXSubrole subrole) {
    return axSubroleNames[static_cast<std::size_t>(subrole)];
}

// Exact comparison; an absent role never matches.
[[nodiscard]] constexpr bool roleMatches(std::optional<std::string_view> role, AXRole expected) {
    return role && *role == name(expected);
}
[[nodiscard]] constexpr bool subroleMatches(std::optional<std::string_view> subrole,
                                            AXSubrole expected) {
    return subrole && *subrole == name(expected);
}

// Reads AXRole (or AXSubrole) and compares. Absent is false; a failed read is the caller's
// to judge.
[[nodiscard]] Result<bool, AXFailure> hasRole(Accessibility& accessibility,
                                              const AXElement& element, AXRole role);
[[nodiscard]] Result<bool, AXFailure> hasSubrole(Accessibility& accessibility,
                                                 const AXElement& element, AXSubrole subrole);

// The first of the elements whose role is `role`, asked one by one; an element whose role is
// absent is passed over, one whose role cannot be read is a failure. None when no element has it.
[[nodiscard]] Result<std::optional<AXElement>, AXFailure> firstWithRole(
    Accessibility& accessibility, const std::vector<AXElement>& elements, AXRole role);

}  // namespace velora
