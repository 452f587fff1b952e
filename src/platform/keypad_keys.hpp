#pragma once

// Thread-safety: pure functions; any thread.

#include <cstdint>
#include <span>
#include <string_view>

namespace velora {

struct KeypadKey final {
    std::uint16_t keyCode;
    std::string_view character;
};

// The keys of the numeric keypad that type a character, and the character each types.
[[nodiscard]] std::span<const KeypadKey> keypadCharacterKeys();

// The character a key of the numeric keypad types: the same on every keyboard layout, so
// shortcut names show it as it is and the simulated layout types it. Empty for any other
// key (Clear and Enter of the keypad type control characters, not one of these).
[[nodiscard]] std::string_view keypadCharacter(std::int64_t keyCode);

}  // namespace velora
