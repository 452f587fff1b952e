#pragma once

// Thread-safety: constants and plain values.

#include <array>
#include <string_view>
#include <system_error>
#include <variant>

namespace velora {

// Why the plug-in could not be installed; each has a description for the user.
enum class LRControllerError { bundledPluginMissing, pluginVersionExtractionFailed };

inline constexpr std::array<std::string_view, 2> lrControllerErrorDescriptions{
    "Could not find bundled plugin.",
    "Could not extract version of the plugin.",
};
[[nodiscard]] constexpr std::string_view description(LRControllerError error) {
    return lrControllerErrorDescriptions[static_cast<std::size_t>(error)];
}

// A plug-in version could not be read: the file could not be read (with the system's
// error) or it holds no version declaration.
using PluginVersionError = std::variant<std::error_code, LRControllerError>;

}  // namespace velora
