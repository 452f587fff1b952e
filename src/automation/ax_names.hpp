#pragma once

// Thread-safety: constants only.
//
// The Accessibility attribute and action names Velora reads, writes and performs.

#include <string_view>

namespace velora {

namespace axAttribute {
inline constexpr std::string_view role = "AXRole";
inline constexpr std::string_view subrole = "AXSubrole";
inline constexpr std::string_view identifier = "AXIdentifier";
inline constexpr std::string_view title = "AXTitle";
inline constexpr std::string_view help = "AXHelp";
inline constexpr std::string_view value = "AXValue";
inline constexpr std::string_view minValue = "AXMinValue";
inline constexpr std::string_view maxValue = "AXMaxValue";
inline constexpr std::string_view main = "AXMain";
inline constexpr std::string_view modal = "AXModal";
inline constexpr std::string_view children = "AXChildren";
inline constexpr std::string_view windows = "AXWindows";
inline constexpr std::string_view focusedUIElement = "AXFocusedUIElement";
inline constexpr std::string_view menuItemMarkChar = "AXMenuItemMarkChar";
}  // namespace axAttribute

namespace axAction {
inline constexpr std::string_view press = "AXPress";
}  // namespace axAction

}  // namespace velora
