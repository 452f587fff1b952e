#pragma once

// Thread-safety: main thread.

#include <cstdint>
#include <map>
#include <string>

#include "platform/keyboard_layout.hpp"

namespace velora {

// The U.S. layout on an ANSI keyboard, as UCKeyTranslate answers with no modifier held:
// letters in lower case, digits and punctuation as printed, control characters for the
// keys that type one (Return "\r", Tab "\t", Delete "\x08", Escape "\x1b", the arrows
// "\x1c".."\x1f", the function keys "\x10"), and nothing for the modifier keys.
class SimulatedKeyboardLayout final : public KeyboardLayout {
  public:
    SimulatedKeyboardLayout();

    [[nodiscard]] std::string textOfKey(std::uint16_t keyCode) const override;

    // Another layout for a test: the key types this text ("" for none).
    void setText(std::uint16_t keyCode, std::string text) { table_[keyCode] = std::move(text); }

  private:
    std::map<std::uint16_t, std::string> table_;
};

}  // namespace velora
