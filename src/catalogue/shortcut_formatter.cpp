#include "catalogue/shortcut_formatter.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <utility>

#include "catalogue/unicode_text.hpp"
#include "platform/keypad_keys.hpp"

namespace velora {
namespace {

constexpr std::array<std::int64_t, 18> keypadKeyCodes{65, 67, 69, 71, 75, 76, 78, 81, 82,
                                                      83, 84, 85, 86, 87, 88, 89, 91, 92};

struct FixedKeyName final {
    std::int64_t keyCode;
    std::string_view name;
};

constexpr std::array<FixedKeyName, 37> fixedKeyNames{{
    {36, "↩"},
    {48, "⇥"},
    {49, "Space"},
    {51, "⌫"},
    {53, "⎋"},
    {71, "⌧"},
    {76, "⌅"},
    {114, "?"},
    {115, "↖"},
    {116, "⇞"},
    {117, "⌦"},
    {119, "↘"},
    {121, "⇟"},
    {123, "←"},
    {124, "→"},
    {125, "↓"},
    {126, "↑"},
    {122, "F1"},
    {120, "F2"},
    {99, "F3"},
    {118, "F4"},
    {96, "F5"},
    {97, "F6"},
    {98, "F7"},
    {100, "F8"},
    {101, "F9"},
    {109, "F10"},
    {103, "F11"},
    {111, "F12"},
    {105, "F13"},
    {107, "F14"},
    {113, "F15"},
    {106, "F16"},
    {64, "F17"},
    {79, "F18"},
    {80, "F19"},
    {KeyCode::notFound, ""},
}};

struct ModifierSymbol final {
    std::uint64_t flag;
    std::string_view symbol;
};

constexpr std::array<ModifierSymbol, 4> modifierSymbolOrder{{
    {ModifierFlag::control, "⌃"},
    {ModifierFlag::option, "⌥"},
    {ModifierFlag::shift, "⇧"},
    {ModifierFlag::command, "⌘"},
}};

// Command, Shift, Caps Lock, Option, Control, their right-hand twins and Fn. The recorder
// tells a modifier press from a key press by the empty name, so it does not depend on what
// a layout answers for these keys.
bool isModifierKeyCode(std::int64_t keyCode) {
    return keyCode >= 54 && keyCode <= 63;
}

std::string layoutKeyName(std::int64_t keyCode, const KeyboardLayout& layout) {
    if (isModifierKeyCode(keyCode)) return {};
    // The layout knows 16-bit key codes only; anything else (a code from an edited mapping
    // file, say) names no key rather than some other key after truncation.
    if (keyCode < 0 || keyCode > std::numeric_limits<std::uint16_t>::max()) return {};
    const auto codePoints = decodeUtf8(layout.textOfKey(static_cast<std::uint16_t>(keyCode)));
    if (!codePoints || codePoints->empty()) return {};
    if (!std::all_of(codePoints->begin(), codePoints->end(), isNameCharacter)) return {};
    return encodeUtf8(upperCased(*codePoints));
}

// The 18 key codes of the numeric keypad (digits, operators, Clear and Enter).
bool isKeypadKeyCode(std::int64_t keyCode) {
    return std::find(keypadKeyCodes.begin(), keypadKeyCodes.end(), keyCode) != keypadKeyCodes.end();
}

}  // namespace

std::string modifierSymbols(std::uint64_t modifierFlags) {
    std::string symbols;
    for (const auto& [flag, symbol] : modifierSymbolOrder) {
        if ((modifierFlags & flag) != 0) symbols += symbol;
    }
    return symbols;
}

std::string keyName(std::int64_t keyCode, const KeyboardLayout& layout) {
    for (const auto& [code, name] : fixedKeyNames) {
        if (code == keyCode) return std::string(name);
    }
    if (auto character = keypadCharacter(keyCode); !character.empty()) {
        return std::string(character);
    }
    return layoutKeyName(keyCode, layout);
}

std::string displayText(const Shortcut& shortcut, const KeyboardLayout& layout) {
    std::string text = isKeypadKeyCode(shortcut.keyCode) ? "Num" : "";
    text += modifierSymbols(shortcut.modifierFlags);
    text += keyName(shortcut.keyCode, layout);
    return text;
}

}  // namespace velora
