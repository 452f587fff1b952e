#include "platform/keypad_keys.hpp"

#include <algorithm>
#include <array>

namespace velora {
namespace {

constexpr std::array<KeypadKey, 16> keypadKeys{{
    {65, "."},
    {67, "*"},
    {69, "+"},
    {75, "/"},
    {78, "-"},
    {81, "="},
    {82, "0"},
    {83, "1"},
    {84, "2"},
    {85, "3"},
    {86, "4"},
    {87, "5"},
    {88, "6"},
    {89, "7"},
    {91, "8"},
    {92, "9"},
}};

}  // namespace

std::span<const KeypadKey> keypadCharacterKeys() {
    return keypadKeys;
}

std::string_view keypadCharacter(std::int64_t keyCode) {
    const auto* found = std::ranges::find_if(
        keypadKeys, [keyCode](const KeypadKey& key) { return key.keyCode == keyCode; });
    return found == keypadKeys.end() ? std::string_view() : found->character;
}

}  // namespace velora
