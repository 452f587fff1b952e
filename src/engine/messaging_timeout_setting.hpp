#pragma once

// Thread-safety: any thread (the user defaults are).

#include <string_view>

#include "platform/log.hpp"
#include "platform/user_defaults.hpp"

namespace velora {

// The user default that sets how long an Accessibility call waits for Lightroom's answer,
// in seconds (`defaults write com.velora.app VeloraAccessibilityTimeout -float 0.5`).
inline constexpr std::string_view messagingTimeoutKey = "VeloraAccessibilityTimeout";
inline constexpr double shortestMessagingTimeoutSeconds = 0.05;
inline constexpr double longestMessagingTimeoutSeconds = 10.0;

// The stored number when it lies between the shortest and the longest timeout, else
// defaultMessagingTimeoutSeconds; a value that is set but unusable is logged as an error.
[[nodiscard]] float messagingTimeoutSetting(const UserDefaults& defaults, Log& log);

}  // namespace velora
