#include "platform/simulated/simulated_keyboard_layout.hpp"

#include <utility>

#include "platform/keypad_keys.hpp"

namespace velora {

namespace {

// Virtual key code -> text, U.S. layout, ANSI keyboard.
const std::pair<std::uint16_t, const char*> usAnsi[] = {
    // Letters, digits and punctuation of the main block.
    {0, "a"},
    {1, "s"},
    {2, "d"},
    {3, "f"},
    {4, "h"},
    {5, "g"},
    {6, "z"},
    {7, "x"},
    {8, "c"},
    {9, "v"},
    {10, "\u00a7"},
    {11, "b"},
    {12, "q"},
    {13, "w"},
    {14, "e"},
    {15, "r"},
    {16, "y"},
    {17, "t"},
    {18, "1"},
    {19, "2"},
    {20, "3"},
    {21, "4"},
    {22, "6"},
    {23, "5"},
    {24, "="},
    {25, "9"},
    {26, "7"},
    {27, "-"},
    {28, "8"},
    {29, "0"},
    {30, "]"},
    {31, "o"},
    {32, "u"},
    {33, "["},
    {34, "i"},
    {35, "p"},
    {37, "l"},
    {38, "j"},
    {39, "'"},
    {40, "k"},
    {41, ";"},
    {42, "\\"},
    {43, ","},
    {44, "/"},
    {45, "n"},
    {46, "m"},
    {47, "."},
    {50, "`"},
    // Keys that type a control character.
    {36, "\r"},
    {48, "\t"},
    {49, " "},
    {51, "\x08"},
    {53, "\x1b"},
    {71, "\x1b"},
    {76, "\x03"},
    {114, "\x05"},
    {115, "\x01"},
    {116, "\x0b"},
    {117, "\x7f"},
    {119, "\x04"},
    {121, "\x0c"},
    {123, "\x1c"},
    {124, "\x1d"},
    {125, "\x1f"},
    {126, "\x1e"},
    // Function keys F1-F20 type the function-key character.
    {122, "\x10"},
    {120, "\x10"},
    {99, "\x10"},
    {118, "\x10"},
    {96, "\x10"},
    {97, "\x10"},
    {98, "\x10"},
    {100, "\x10"},
    {101, "\x10"},
    {109, "\x10"},
    {103, "\x10"},
    {111, "\x10"},
    {105, "\x10"},
    {107, "\x10"},
    {113, "\x10"},
    {106, "\x10"},
    {64, "\x10"},
    {79, "\x10"},
    {80, "\x10"},
    {90, "\x10"},
};

}  // namespace

SimulatedKeyboardLayout::SimulatedKeyboardLayout() {
    for (const auto& [keyCode, text] : usAnsi) table_.emplace(keyCode, text);
    for (const auto& [keyCode, character] : keypadCharacterKeys()) {
        table_.emplace(keyCode, std::string(character));
    }
}

std::string SimulatedKeyboardLayout::textOfKey(std::uint16_t keyCode) const {
    auto found = table_.find(keyCode);
    return found == table_.end() ? std::string() : found->second;
}

}  // namespace velora
