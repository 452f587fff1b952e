#pragma once

// Thread-safety: a plain value.

#include <string>

#include "platform/accessibility.hpp"

namespace velora {

// An Accessibility call that failed, with the system's error code. Callers decide per call
// whether it ends their work or counts as absent.
struct AXFailure final {
    AXErrorCode code = axError::failure;

    // "Accessibility failure -25204 (kAXErrorCannotComplete)"
    [[nodiscard]] std::string text() const;
    bool operator==(const AXFailure&) const = default;
};

}  // namespace velora
