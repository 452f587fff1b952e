#pragma once

// Thread-safety: any thread (the user defaults are).
//
// Where the updater and the crash reporter send their requests. Both are settings, never
// built into the code: the bundle's Info.plist may carry them (filled in when the bundle is
// built, empty by default), the application registers those as defaults, and a stored user
// default of the same key wins.

#include <optional>
#include <string>
#include <string_view>

#include "platform/user_defaults.hpp"

namespace velora {

namespace serviceKey {
inline constexpr std::string_view updateFeedURL = "VeloraUpdateFeedURL";
inline constexpr std::string_view crashReporterDSN = "VeloraCrashReporterDSN";
}  // namespace serviceKey

struct ServiceSettings final {
    std::optional<std::string> updateFeedURL;     // Sparkle's appcast
    std::optional<std::string> crashReporterDSN;  // sentry's DSN
    bool operator==(const ServiceSettings&) const = default;
};

// Whether `text` is an https address with a host and no blank or control character: updates
// and reports go only over an authenticated connection.
[[nodiscard]] bool isSecureServiceAddress(std::string_view text);

// The two settings as texts; a missing, empty, non-text or insecure value is none.
[[nodiscard]] ServiceSettings readServiceSettings(const UserDefaults& defaults);

}  // namespace velora
