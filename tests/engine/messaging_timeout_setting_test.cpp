#include "engine/messaging_timeout_setting.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/lr_engine.hpp"
#include "platform/simulated/memory_user_defaults.hpp"
#include "platform/simulated/simulated_log.hpp"

namespace velora {
namespace {

TEST(MessagingTimeoutSetting, UsableNumbersAreTakenAndAnythingElseFallsBackWithALogLine) {
    struct Case {
        const char* name;
        std::optional<PropertyValue> stored;
        float expected;
        bool logged;
    };
    const Case cases[] = {
        {"absent", std::nullopt, defaultMessagingTimeoutSeconds, false},
        {"real", PropertyValue(0.5), 0.5F, false},
        {"whole number", PropertyValue(2), 2.0F, false},
        {"shortest", PropertyValue(0.05), 0.05F, false},
        {"longest", PropertyValue(10.0), 10.0F, false},
        {"zero: the system's six seconds", PropertyValue(0.0), defaultMessagingTimeoutSeconds,
         true},
        {"negative", PropertyValue(-1.0), defaultMessagingTimeoutSeconds, true},
        {"too long", PropertyValue(11.0), defaultMessagingTimeoutSeconds, true},
        {"not a number", PropertyValue(std::numeric_limits<double>::quiet_NaN()),
         defaultMessagingTimeoutSeconds, true},
        {"infinite", PropertyValue(std::numeric_limits<double>::infinity()),
         defaultMessagingTimeoutSeconds, true},
        {"text", PropertyValue("0.5"), defaultMessagingTimeoutSeconds, true},
        {"Boolean", PropertyValue(true), defaultMessagingTimeoutSeconds, true},
    };
    for (const auto& c : cases) {
        MemoryUserDefaults defaults;
        SimulatedLog log;
        if (c.stored) defaults.set(std::string(messagingTimeoutKey), *c.stored);
        EXPECT_FLOAT_EQ(messagingTimeoutSetting(defaults, log), c.expected) << c.name;
        ASSERT_EQ(log.lines().size(), c.logged ? 1U : 0U) << c.name;
        if (c.logged) {
            EXPECT_EQ(log.lines()[0].level, LogLevel::error) << c.name;
            EXPECT_NE(log.lines()[0].message.find("VeloraAccessibilityTimeout"), std::string::npos)
                << c.name;
        }
    }
}

}  // namespace
}  // namespace velora
