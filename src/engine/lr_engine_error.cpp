#include "engine/lr_engine_error.hpp"

#include "platform/privacy_panes.hpp"

namespace velora {

std::string_view localizedDescription(LREngineError error) {
    switch (error) {
        case LREngineError::setupFailed:
            return "Velora requires accessibility permissions in order to work properly.";
        case LREngineError::unauthorizedAccessibilityPermissions:
            return "Velora requires input monitoring permission in order to work properly.";
        case LREngineError::noLightroomProcessRunning:
            return "There is no Lightroom instance running.";
    }
    return {};
}

std::optional<std::string> recoverySuggestion(LREngineError error,
                                              int operatingSystemMajorVersion) {
    switch (error) {
        case LREngineError::setupFailed:
            // The tap is tried again every second: access granted later takes effect by itself.
            return "Please enable accessibility permissions here: \"" +
                   std::string(
                       privacyPanePath(PrivacyPane::accessibility, operatingSystemMajorVersion)) +
                   "\". Once accessibility permissions are enabled, Velora starts listening by "
                   "itself.";
        case LREngineError::unauthorizedAccessibilityPermissions:
            // Input monitoring is asked for again at every key.
            return "Please enable input monitoring here: \"" +
                   std::string(
                       privacyPanePath(PrivacyPane::inputMonitoring, operatingSystemMajorVersion)) +
                   "\". Once input monitoring is enabled, Velora's shortcuts work at the next "
                   "key press.";
        case LREngineError::noLightroomProcessRunning:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace velora
