#pragma once

// Thread-safety: main thread (the keyboard layout is read on it); the functions keep no
// state of their own.
//
// How a shortcut is shown to the user: "Num" for keys of the numeric keypad, then the
// modifier symbols in the fixed order ⌃⌥⇧⌘, then the key's name. The formatter never
// fails: a key it cannot name has an empty name.

#include <cstdint>
#include <string>

#include "catalogue/shortcut.hpp"
#include "platform/keyboard_layout.hpp"

namespace velora {

// ⌃ Control, ⌥ Option, ⇧ Shift, ⌘ Command, in that order whatever else is set; other bits
// are ignored.
[[nodiscard]] std::string modifierSymbols(std::uint64_t modifierFlags);

// The fixed name of keys without a printable character (↩, ⇥, "Space", F1...), otherwise
// the layout's text of the key upper-cased. Empty for a modifier key alone, for the
// not-found key code and for any key whose text is not a letter, digit, punctuation mark
// or symbol.
[[nodiscard]] std::string keyName(std::int64_t keyCode, const KeyboardLayout& layout);

// "Num" for a keypad key, then modifierSymbols, then keyName: Num⌘5, ⌘5, ⌃⌥⇧⌘A.
[[nodiscard]] std::string displayText(const Shortcut& shortcut, const KeyboardLayout& layout);

}  // namespace velora
