#include "engine/lr_engine_error.hpp"

namespace velora {

namespace {

constexpr std::string_view permissionsDescription =
    "Velora requires accessibility permissions in order to work properly.";

// The system's settings application was renamed with macOS 13.
constexpr int firstSystemSettingsVersion = 13;

std::string_view settingsPath(int operatingSystemMajorVersion) {
    if (operatingSystemMajorVersion >= firstSystemSettingsVersion) {
        return "System Settings > Security & Privacy > Accessibility";
    }
    return "System Preferences > Security & Privacy > Privacy > Accessibility";
}

}  // namespace

std::string_view localizedDescription(LREngineError error) {
    switch (error) {
        case LREngineError::setupFailed:
        case LREngineError::unauthorizedAccessibilityPermissions:
            return permissionsDescription;
        case LREngineError::noLightroomProcessRunning:
            return "There is no Lightroom instance running.";
    }
    return {};
}

std::optional<std::string> recoverySuggestion(LREngineError error,
                                              int operatingSystemMajorVersion) {
    if (error == LREngineError::noLightroomProcessRunning) return std::nullopt;
    return "Please enable accessibility permissions here: \"" +
           std::string(settingsPath(operatingSystemMajorVersion)) +
           "\". Once accessibility permissions are enabled, please start Velora again.";
}

}  // namespace velora
