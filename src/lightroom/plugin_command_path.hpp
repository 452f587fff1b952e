#pragma once

// Thread-safety: constants only.

#include <string_view>

namespace velora {

// The command paths of the plug-in channel that no catalogue case carries.
namespace pluginCommandPath {
// A basic develop slider changed through the plug-in (the Library module).
inline constexpr std::string_view developSetting = "developSetting";
// A slider of the selected mask changed through the plug-in.
inline constexpr std::string_view maskSlider = "maskSlider";
// Without items: list the develop presets; with one item folder=name: apply that preset.
inline constexpr std::string_view developPresets = "developPresets";
}  // namespace pluginCommandPath

}  // namespace velora
