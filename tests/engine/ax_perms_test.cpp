#include "engine/ax_perms.hpp"

#include <gtest/gtest.h>

#include "platform/simulated/simulated_alerts.hpp"
#include "platform/simulated/simulated_input_access.hpp"
#include "platform/simulated/simulated_log.hpp"
#include "platform/simulated/simulated_workspace.hpp"

namespace velora {
namespace {

constexpr const char* privacySettings =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";

struct AXPermsTest : ::testing::Test {
    SimulatedInputAccess inputAccess;
    SimulatedAlerts alerts;
    SimulatedLog log{AXPerms::logCategory};
    SimulatedWorkspace workspace;
    AXPerms perms{inputAccess, alerts, log, workspace};
};

TEST_F(AXPermsTest, GrantedAnswersTrueShowsNothingAndOnlyLogs) {
    inputAccess.setAccess(AccessType::granted);
    EXPECT_TRUE(perms.checkAccess());
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(inputAccess.requestCount(), 0u);
    EXPECT_EQ(workspace.activationCount(), 0u);
    EXPECT_TRUE(workspace.defaultHandlerURLs().empty());
    EXPECT_EQ(log.lines(),
              (std::vector<LogLine>{{LogLevel::standard, "AX access: AccessType.granted"}}));
}

TEST_F(AXPermsTest, UnknownAsksTheSystemToPromptAndAnswersFalse) {
    inputAccess.setAccess(AccessType::unknown);
    inputAccess.setAnswerToRequest(AccessType::granted);  // even a yes loses this event
    EXPECT_FALSE(perms.checkAccess());
    EXPECT_EQ(inputAccess.requestCount(), 1u);
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(log.lines().back().message, "AX access: AccessType.unknown");

    // Asked again at the next event: the user's answer now counts.
    EXPECT_TRUE(perms.checkAccess());
    EXPECT_EQ(inputAccess.requestCount(), 1u);
}

TEST_F(AXPermsTest, DeniedShowsThePermissionAlertInFront) {
    inputAccess.setAccess(AccessType::denied);
    EXPECT_FALSE(perms.checkAccess());
    ASSERT_EQ(alerts.shown().size(), 1u);
    const auto& alert = alerts.shown().front();
    EXPECT_EQ(alert.style, AlertStyle::warning);
    EXPECT_EQ(alert.message, "Velora: Accessibility Permission Required");
    EXPECT_EQ(alert.informativeText,
              "Velora needs accessibility permissions to run. Please click below to open System "
              "Preferences, then click the lock icon near the bottom of the window and select "
              "the checkbox next to Velora.");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Open System Preferences", "Quit"}));
    EXPECT_EQ(workspace.activationCount(), 1u);
    EXPECT_EQ(inputAccess.requestCount(), 0u);
    EXPECT_EQ(log.lines().back().message, "AX access: AccessType.denied");
}

TEST_F(AXPermsTest, DeniedButtonsOpenSettingsOrQuit) {
    struct Case {
        std::size_t button;
        std::vector<std::string> opened;
        int quits;
    };
    for (const auto& c : {Case{0, {privacySettings}, 0}, Case{1, {}, 1}}) {
        SCOPED_TRACE(c.button);
        workspace.clearRecords();
        int quits = 0;
        perms.setQuitHandler([&] { ++quits; });
        inputAccess.setAccess(AccessType::denied);
        alerts.queueAnswer(c.button);
        EXPECT_FALSE(perms.checkAccess());
        EXPECT_EQ(workspace.defaultHandlerURLs(), c.opened);
        EXPECT_EQ(quits, c.quits);
    }
}

TEST_F(AXPermsTest, QuitWithoutAHandlerOnlyClosesTheAlert) {
    inputAccess.setAccess(AccessType::denied);
    alerts.queueAnswer(1);
    EXPECT_FALSE(perms.checkAccess());
    EXPECT_TRUE(workspace.defaultHandlerURLs().empty());
}

TEST_F(AXPermsTest, DeniedAlertsAtEveryCall) {
    inputAccess.setAccess(AccessType::denied);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(perms.checkAccess());
    EXPECT_EQ(alerts.shown().size(), 3u);
    EXPECT_EQ(inputAccess.checkCount(), 3u);
}

TEST_F(AXPermsTest, NothingIsLoggedWhenTheDefaultLevelIsOff) {
    log.setMinimumLevel(LogLevel::error);
    EXPECT_TRUE(perms.checkAccess());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace velora
