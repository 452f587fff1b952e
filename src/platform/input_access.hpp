#pragma once

// Thread-safety: main thread.

namespace velora {

// The answers of the input-monitoring access check, in the system's order.
enum class AccessType { denied, granted, unknown };

class InputAccess {
  public:
    virtual ~InputAccess() = default;

    // IOHIDCheckAccess(kIOHIDRequestTypeListenEvent): kIOHIDAccessTypeGranted -> granted,
    // kIOHIDAccessTypeDenied -> denied, anything else -> unknown.
    [[nodiscard]] virtual AccessType checkAccess() = 0;

    // IOHIDRequestAccess(kIOHIDRequestTypeListenEvent): shows the system's prompt when the
    // answer is not known yet; answers whether access is granted now.
    virtual bool requestAccess() = 0;
};

}  // namespace velora
