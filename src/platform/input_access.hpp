#pragma once

// Thread-safety: main thread.

#include <cstdint>
#include <optional>

namespace velora {

// The answers of the input-monitoring access check, in the system's order.
enum class AccessType { denied, granted, unknown };

// Secure keyboard entry (a password field, a terminal's "Secure Keyboard Entry"): while any
// application has it on, no event tap sees a key.
struct SecureInput final {
    bool enabled = false;
    // The application that turned it on, when the system lets us know; none: not known.
    std::optional<std::int32_t> holderProcessIdentifier;
    bool operator==(const SecureInput&) const = default;
};

class InputAccess {
  public:
    virtual ~InputAccess() = default;

    // IOHIDCheckAccess(kIOHIDRequestTypeListenEvent): kIOHIDAccessTypeGranted -> granted,
    // kIOHIDAccessTypeDenied -> denied, anything else -> unknown.
    [[nodiscard]] virtual AccessType checkAccess() = 0;

    // IOHIDRequestAccess(kIOHIDRequestTypeListenEvent): shows the system's prompt when the
    // answer is not known yet; answers whether access is granted now.
    virtual bool requestAccess() = 0;

    // IsSecureEventInputEnabled(), and the holder's process identifier from the console
    // user's entry of the I/O Registry when it is there. Off where there is no such thing.
    [[nodiscard]] virtual SecureInput secureInput() { return {}; }
};

}  // namespace velora
