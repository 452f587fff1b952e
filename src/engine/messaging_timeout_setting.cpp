#include "engine/messaging_timeout_setting.hpp"

#include <cmath>
#include <optional>
#include <sstream>

#include "engine/lr_engine.hpp"

namespace velora {

namespace {

std::optional<double> numberOf(const PropertyValue& value) {
    if (const auto* real = value.as<double>()) return *real;
    if (const auto* whole = value.as<std::int64_t>()) return static_cast<double>(*whole);
    return std::nullopt;
}

}  // namespace

float messagingTimeoutSetting(const UserDefaults& defaults, Log& log) {
    const auto stored = defaults.value(std::string(messagingTimeoutKey));
    if (!stored) return defaultMessagingTimeoutSeconds;
    const auto seconds = numberOf(*stored);
    if (seconds && std::isfinite(*seconds) && *seconds >= shortestMessagingTimeoutSeconds &&
        *seconds <= longestMessagingTimeoutSeconds) {
        return static_cast<float>(*seconds);
    }
    std::ostringstream message;
    message << messagingTimeoutKey << " ignored: a number of seconds from "
            << shortestMessagingTimeoutSeconds << " to " << longestMessagingTimeoutSeconds
            << " is expected; using " << defaultMessagingTimeoutSeconds;
    log.write(LogLevel::error, message.str());
    return defaultMessagingTimeoutSeconds;
}

}  // namespace velora
