#pragma once

// Thread-safety: a handle is an immutable value; copies may cross threads freely.

#include <cstdint>
#include <memory>

namespace velora {

// A reference to an object the operating system owns (an AXUIElementRef, a CFMachPortRef,
// an NSThread). The adapter that made the handle keeps the object retained through
// `retained` (null when it needs no retain, as in the simulated adapters) and gives every
// distinct object its own `id`; handles are equal when they name the same object.
template <class Tag>
struct PlatformHandle final {
    std::uint64_t id = 0;
    std::shared_ptr<const void> retained;

    [[nodiscard]] bool operator==(const PlatformHandle& other) const { return id == other.id; }
};

}  // namespace velora
