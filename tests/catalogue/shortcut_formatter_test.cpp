#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/shortcut_formatter.hpp"

namespace velora {
namespace {

// A few keys of a U.S. layout, plus whatever a test adds; a key it does not know types
// nothing. It also fails the test when asked about a key whose name is fixed.
class FakeLayout final : public KeyboardLayout {
  public:
    FakeLayout() {
        text_ = {{0, "a"},  {12, "q"}, {14, "e"},  {18, "1"}, {23, "5"},
                 {27, "-"}, {50, "`"}, {36, "\r"}, {55, ""},  {56, ""}};
    }

    std::string textOfKey(std::uint16_t keyCode) const override {
        ++calls;
        const auto found = text_.find(keyCode);
        return found == text_.end() ? "" : found->second;
    }

    void set(std::uint16_t keyCode, std::string text) { text_[keyCode] = std::move(text); }

    mutable int calls = 0;

  private:
    std::map<std::uint16_t, std::string> text_;
};

constexpr std::uint64_t control = ModifierFlag::control;
constexpr std::uint64_t option = ModifierFlag::option;
constexpr std::uint64_t shift = ModifierFlag::shift;
constexpr std::uint64_t command = ModifierFlag::command;

struct DisplayCase {
    std::int64_t keyCode;
    std::uint64_t flags;
    const char* expected;
};

class DisplayTextTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTextTest, ShowsPrefixSymbolsAndName) {
    const FakeLayout layout;
    const auto& param = GetParam();
    EXPECT_EQ(displayText(Shortcut(param.keyCode, param.flags), layout), param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayTextTest,
    testing::Values(
        DisplayCase{83, 0, "Num1"},         // keypad 1
        DisplayCase{18, 0, "1"},            // main-keyboard 1
        DisplayCase{87, command, "Num⌘5"},  // keypad 5
        DisplayCase{23, command, "⌘5"},     // main-keyboard 5
        DisplayCase{76, command, "Num⌘⌅"},  // keypad Enter
        DisplayCase{71, 0, "Num⌧"},         // keypad Clear
        DisplayCase{65, shift, "Num⇧."},    // keypad decimal point
        DisplayCase{92, 0, "Num9"},         // keypad 9 comes after the gap at 90
        DisplayCase{0, command | shift | option | control, "⌃⌥⇧⌘A"},
        DisplayCase{14, command | shift, "⇧⌘E"},
        DisplayCase{14, command | ModifierFlag::capsLock | ModifierFlag::function, "⌘E"},
        DisplayCase{36, 0, "↩"}, DisplayCase{53, shift, "⇧⎋"}, DisplayCase{49, option, "⌥Space"},
        DisplayCase{122, 0, "F1"}, DisplayCase{111, 0, "F12"}, DisplayCase{105, 0, "F13"},
        DisplayCase{80, 0, "F19"}, DisplayCase{123, control, "⌃←"}, DisplayCase{126, 0, "↑"},
        DisplayCase{117, 0, "⌦"}, DisplayCase{114, 0, "?"}, DisplayCase{27, command, "⌘-"},
        DisplayCase{50, 0, "`"}, DisplayCase{55, command, "⌘"},  // a modifier key alone has no name
        DisplayCase{KeyCode::notFound, shift, "⇧"},              // no key seen yet
        DisplayCase{90, 0, ""}));                                // F20: the layout types nothing

TEST(ModifierSymbols, FixedOrderAndOtherBitsIgnored) {
    EXPECT_EQ(modifierSymbols(0), "");
    EXPECT_EQ(modifierSymbols(command | control), "⌃⌘");
    EXPECT_EQ(modifierSymbols(shift | option), "⌥⇧");
    EXPECT_EQ(modifierSymbols(ModifierFlag::capsLock | ModifierFlag::numericPad | 0xFFFF), "");
}

TEST(KeyName, FixedNamesNeverAskTheLayout) {
    const std::vector<std::pair<std::int64_t, std::string>> fixed{
        {36, "↩"},    {48, "⇥"},    {49, "Space"}, {51, "⌫"},    {53, "⎋"},    {71, "⌧"},
        {76, "⌅"},    {114, "?"},   {115, "↖"},    {116, "⇞"},   {117, "⌦"},   {119, "↘"},
        {121, "⇟"},   {123, "←"},   {124, "→"},    {125, "↓"},   {126, "↑"},   {65, "."},
        {67, "*"},    {69, "+"},    {75, "/"},     {78, "-"},    {81, "="},    {82, "0"},
        {89, "7"},    {91, "8"},    {92, "9"},     {122, "F1"},  {120, "F2"},  {99, "F3"},
        {118, "F4"},  {96, "F5"},   {97, "F6"},    {98, "F7"},   {100, "F8"},  {101, "F9"},
        {109, "F10"}, {103, "F11"}, {111, "F12"},  {105, "F13"}, {107, "F14"}, {113, "F15"},
        {106, "F16"}, {64, "F17"},  {79, "F18"},   {80, "F19"}};
    FakeLayout layout;
    for (const auto& [keyCode, name] : fixed) {
        layout.set(static_cast<std::uint16_t>(keyCode), "x");
        EXPECT_EQ(keyName(keyCode, layout), name) << keyCode;
    }
    EXPECT_EQ(layout.calls, 0);
}

struct LayoutTextCase {
    const char* text;
    const char* expected;
};

class LayoutKeyNameTest : public testing::TestWithParam<LayoutTextCase> {};

TEST_P(LayoutKeyNameTest, NamesOnlyPrintableTextUpperCased) {
    FakeLayout layout;
    layout.set(33, GetParam().text);
    EXPECT_EQ(keyName(33, layout), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutKeyNameTest,
    testing::Values(LayoutTextCase{"e", "E"}, LayoutTextCase{"E", "E"}, LayoutTextCase{"é", "É"},
                    LayoutTextCase{"ß", "SS"}, LayoutTextCase{"ö", "Ö"}, LayoutTextCase{"ł", "Ł"},
                    LayoutTextCase{"я", "Я"}, LayoutTextCase{"ς", "Σ"}, LayoutTextCase{"ü", "Ü"},
                    LayoutTextCase{"ı", "I"}, LayoutTextCase{"§", "§"}, LayoutTextCase{"´", "´"},
                    LayoutTextCase{"+", "+"}, LayoutTextCase{"ç", "Ç"}, LayoutTextCase{"€", "€"},
                    LayoutTextCase{"ㄱ", "ㄱ"}, LayoutTextCase{"", ""},  // nothing typed
                    LayoutTextCase{" ", ""},                             // a blank
                    LayoutTextCase{"\xc2\xa0", ""},                      // a no-break space
                    LayoutTextCase{"\t", ""},                            // a control character
                    LayoutTextCase{"\x10", ""},                          // what function keys type
                    LayoutTextCase{"\xef\x9c\x84", ""},  // U+F704, a private-use key character
                    LayoutTextCase{"\xe2\x80\x8b", ""},  // zero-width space
                    LayoutTextCase{"\xff", ""}));        // not UTF-8

TEST(KeyName, KeyCodesTheLayoutCannotHoldNameNothing) {
    FakeLayout layout;
    layout.set(0, "a");
    // 65536 would be key 0 ("A") if the code were truncated to 16 bits.
    EXPECT_EQ(keyName(65536, layout), "");
    EXPECT_EQ(keyName(-1, layout), "");
    EXPECT_EQ(layout.calls, 0);
}

TEST(KeyName, ModifierKeysHaveNoNameWhateverTheLayoutSays) {
    FakeLayout layout;
    for (std::uint16_t keyCode = 54; keyCode <= 63; ++keyCode) {
        layout.set(keyCode, "x");
        EXPECT_EQ(keyName(keyCode, layout), "") << keyCode;
    }
}

}  // namespace
}  // namespace velora
