#pragma once

// Thread-safety: main thread.

#include <cstdint>
#include <string>

namespace velora {

// The current keyboard layout.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // The text the key produces with no modifiers pressed, empty when it produces none
    // (TISCopyCurrentKeyboardLayoutInputSource + UCKeyTranslate with kUCKeyActionDisplay).
    [[nodiscard]] virtual std::string textOfKey(std::uint16_t keyCode) const = 0;
};

}  // namespace velora
