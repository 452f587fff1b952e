#include "engine/messaging_timeout_setting.hpp"

#include <cmath>
#include <optional>
#include <sstream>

#include "engine/lr_engine.hpp"

namespace velora {

float messagingTimeoutSetting(const UserDefaults& defaults, Log& log) {
    const auto stored = defaults.value(std::string(messagingTimeoutKey));
    if (!stored) return defaultMessagingTimeoutSeconds;
    const auto seconds = stored->number();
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
