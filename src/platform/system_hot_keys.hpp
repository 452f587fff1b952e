#pragma once

// Thread-safety: main thread.

#include <cstdint>
#include <vector>

namespace velora {

// A system-wide keyboard shortcut as macOS reports it: a virtual key code and the
// device-independent modifier flags (Shift 0x20000, Control 0x40000, Option 0x80000,
// Command 0x100000).
struct HotKey {
    std::uint16_t keyCode = 0;
    std::uint64_t modifierFlags = 0;
    bool operator==(const HotKey&) const = default;
};

class SystemHotKeys {
public:
    virtual ~SystemHotKeys() = default;

    // The enabled symbolic hot keys of the system (CopySymbolicHotKeys, keeping the entries
    // whose kHISymbolicHotKeyEnabled is true; modifiers converted from Carbon to Cocoa flags).
    [[nodiscard]] virtual std::vector<HotKey> enabledHotKeys() const = 0;
};

}  // namespace velora
