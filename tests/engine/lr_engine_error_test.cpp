#include "engine/lr_engine_error.hpp"

#include <gtest/gtest.h>

namespace velora {
namespace {

TEST(LREngineError, DescriptionsAndSuggestionsFollowTheSystemVersion) {
    const std::string permissions =
        "Velora requires accessibility permissions in order to work properly.";
    const std::string monitoring =
        "Velora requires input monitoring permission in order to work properly.";
    const std::string settings =
        "Please enable accessibility permissions here: \"System Settings > Privacy & Security > "
        "Accessibility\". Once accessibility permissions are enabled, Velora starts listening by "
        "itself.";
    const std::string preferences =
        "Please enable accessibility permissions here: \"System Preferences > Security & Privacy "
        "> Privacy > Accessibility\". Once accessibility permissions are enabled, Velora starts "
        "listening by itself.";
    const std::string monitoringSettings =
        "Please enable input monitoring here: \"System Settings > Privacy & Security > Input "
        "Monitoring\". Once input monitoring is enabled, Velora's shortcuts work at the next key "
        "press.";
    const std::string monitoringPreferences =
        "Please enable input monitoring here: \"System Preferences > Security & Privacy > "
        "Privacy > Input Monitoring\". Once input monitoring is enabled, Velora's shortcuts work "
        "at the next key press.";
    struct Case {
        LREngineError error;
        int system;
        std::string description;
        std::optional<std::string> suggestion;
    };
    const Case cases[] = {
        {LREngineError::setupFailed, 13, permissions, settings},
        {LREngineError::setupFailed, 15, permissions, settings},
        {LREngineError::setupFailed, 12, permissions, preferences},
        {LREngineError::unauthorizedAccessibilityPermissions, 14, monitoring, monitoringSettings},
        {LREngineError::unauthorizedAccessibilityPermissions, 12, monitoring,
         monitoringPreferences},
        {LREngineError::noLightroomProcessRunning, 14, "There is no Lightroom instance running.",
         std::nullopt},
        {LREngineError::noLightroomProcessRunning, 10, "There is no Lightroom instance running.",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(text(c.error)) + " on " + std::to_string(c.system));
        EXPECT_EQ(localizedDescription(c.error), c.description);
        EXPECT_EQ(recoverySuggestion(c.error, c.system), c.suggestion);
    }
}

}  // namespace
}  // namespace velora
