#include <gtest/gtest.h>

#include "platform/simulated/simulated_alerts.hpp"
#include "platform/simulated/simulated_input_access.hpp"
#include "platform/simulated/simulated_keyboard_layout.hpp"
#include "platform/simulated/simulated_log.hpp"

namespace velora {
namespace {

struct KeyCase {
    std::uint16_t keyCode;
    const char* text;
};

class SimulatedKeyboardLayoutTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SimulatedKeyboardLayoutTest, TypesTheUSLayoutsUnshiftedText) {
    EXPECT_EQ(SimulatedKeyboardLayout().textOfKey(GetParam().keyCode), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(USAnsi, SimulatedKeyboardLayoutTest,
                         ::testing::Values(KeyCase{0, "a"}, KeyCase{12, "q"}, KeyCase{14, "e"},
                                           KeyCase{18, "1"}, KeyCase{22, "6"}, KeyCase{23, "5"},
                                           KeyCase{27, "-"}, KeyCase{24, "="}, KeyCase{41, ";"},
                                           KeyCase{42, "\\"}, KeyCase{50, "`"}, KeyCase{36, "\r"},
                                           KeyCase{48, "\t"}, KeyCase{49, " "}, KeyCase{53, "\x1b"},
                                           KeyCase{123, "\x1c"}, KeyCase{122, "\x10"},
                                           KeyCase{82, "0"}, KeyCase{67, "*"},
                                           // Modifier keys and codes no key has type nothing.
                                           KeyCase{55, ""}, KeyCase{56, ""}, KeyCase{58, ""},
                                           KeyCase{59, ""}, KeyCase{63, ""}, KeyCase{200, ""}));

TEST(SimulatedKeyboardLayoutTest, ATestCanSwitchKeys) {
    SimulatedKeyboardLayout layout;
    layout.setText(6, "y");  // a German layout swaps Y and Z
    EXPECT_EQ(layout.textOfKey(6), "y");
    EXPECT_EQ(layout.textOfKey(16), "y");
}

TEST(SimulatedAlertsTest, AnswersQueuedButtonsThenTheFirstAndRecordsEveryAlert) {
    SimulatedAlerts alerts;
    alerts.queueAnswer(1);
    const AlertRequest permission{AlertStyle::warning, "Permission", "Please", {"Open", "Quit"}};
    const AlertRequest restart{AlertStyle::critical, "Restart", "Now", {"Restart"}};
    EXPECT_EQ(alerts.runModal(permission), 1u);
    EXPECT_EQ(alerts.runModal(restart), 0u);
    EXPECT_EQ(alerts.shown(), (std::vector<AlertRequest>{permission, restart}));
    EXPECT_EQ(alerts.pendingAnswers(), 0u);
}

TEST(SimulatedInputAccessTest, ARequestWhileUnknownTakesTheUsersAnswer) {
    SimulatedInputAccess access(AccessType::unknown);
    EXPECT_EQ(access.checkAccess(), AccessType::unknown);
    EXPECT_FALSE(access.requestAccess()) << "the prompt is not answered yet";
    access.setAnswerToRequest(AccessType::granted);
    EXPECT_TRUE(access.requestAccess());
    EXPECT_EQ(access.checkAccess(), AccessType::granted);

    access.setAccess(AccessType::denied);
    access.setAnswerToRequest(AccessType::granted);
    EXPECT_FALSE(access.requestAccess()) << "a denied access is not asked again";
    EXPECT_EQ(access.checkCount(), 2u);
    EXPECT_EQ(access.requestCount(), 3u);
}

TEST(SimulatedLogTest, RecordsEnabledLevelsOnly) {
    SimulatedLog log({"com.velora.app", "axPerms"});
    log.write(LogLevel::standard, "AX access: AccessType.granted");
    log.setMinimumLevel(LogLevel::error);
    EXPECT_FALSE(log.isEnabled(LogLevel::standard));
    EXPECT_TRUE(log.isEnabled(LogLevel::fault));
    log.write(LogLevel::info, "dropped");
    EXPECT_EQ(log.lines(),
              (std::vector<LogLine>{{LogLevel::standard, "AX access: AccessType.granted"}}));
    EXPECT_EQ(log.category().category, "axPerms");
}

}  // namespace
}  // namespace velora
