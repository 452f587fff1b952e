#include <unordered_set>

#include <gtest/gtest.h>

#include "catalogue/shortcut.hpp"
#include "catalogue/shortcut_configuration.hpp"

namespace velora {
namespace {

TEST(Shortcut, EqualityAndHashUseAllBitsOfTheFlags) {
    const Shortcut commandShiftE(14, ModifierFlag::command | ModifierFlag::shift);
    const Shortcut withCapsLock(14, commandShiftE.modifierFlags | ModifierFlag::capsLock);

    EXPECT_EQ(commandShiftE, Shortcut(14, 0x120000));
    EXPECT_NE(commandShiftE, withCapsLock);
    EXPECT_NE(commandShiftE, Shortcut(15, 0x120000));

    std::unordered_set<Shortcut> set{commandShiftE, withCapsLock, Shortcut(14, 0x120000)};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.contains(Shortcut(14, 0x120000)));
    EXPECT_EQ(reducedToModifiers(withCapsLock.modifierFlags), commandShiftE.modifierFlags);
}

TEST(Shortcut, HashDependsOnTheOrderOfItsFields) {
    // keyCode first, then the flags: swapping the values must not collide.
    const std::hash<Shortcut> hash;
    EXPECT_NE(hash(Shortcut(1, 2)), hash(Shortcut(2, 1)));
}

TEST(Shortcut, EncodesBothMembersAsIntegers) {
    const auto json = toJson(Shortcut(14, 0x120000));
    ASSERT_TRUE(json);
    EXPECT_EQ(*json, Json::parse(R"({"keyCode":14,"modifierFlags":1179648})"));
}

struct ShortcutDecoding {
    const char* json;
    std::optional<Shortcut> expected;
    const char* errorText;
};

class ShortcutDecodingTest : public testing::TestWithParam<ShortcutDecoding> {};

TEST_P(ShortcutDecodingTest, DecodesOrNamesTheMember) {
    const auto& param = GetParam();
    const auto decoded = fromJson<Shortcut>(Json::parse(param.json));
    if (param.expected) {
        ASSERT_TRUE(decoded) << decoded.error().text();
        EXPECT_EQ(*decoded, *param.expected);
    } else {
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().text(), param.errorText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutDecodingTest,
    testing::Values(
        ShortcutDecoding{R"({"keyCode":0,"modifierFlags":0})", Shortcut(0, 0), ""},
        ShortcutDecoding{R"({"modifierFlags":1179648,"keyCode":14,"extra":true})",
                         Shortcut(14, 0x120000), ""},
        ShortcutDecoding{R"({"keyCode":-1,"modifierFlags":18446744073709551615})",
                         Shortcut(-1, 0xFFFFFFFFFFFFFFFF), ""},
        ShortcutDecoding{R"({"keyCode":12})", std::nullopt, "modifierFlags: is missing"},
        ShortcutDecoding{R"({"modifierFlags":0})", std::nullopt, "keyCode: is missing"},
        ShortcutDecoding{R"({"keyCode":null,"modifierFlags":0})", std::nullopt,
                         "keyCode: is missing"},
        ShortcutDecoding{R"({"keyCode":"12","modifierFlags":0})", std::nullopt,
                         "keyCode: expected an integer, found \"12\""},
        ShortcutDecoding{R"({"keyCode":12.5,"modifierFlags":0})", std::nullopt,
                         "keyCode: expected an integer, found 12.5"},
        ShortcutDecoding{R"({"keyCode":9223372036854775808,"modifierFlags":0})", std::nullopt,
                         "keyCode: the integer 9223372036854775808 is too large"},
        ShortcutDecoding{R"({"keyCode":12,"modifierFlags":-1})", std::nullopt,
                         "modifierFlags: expected an unsigned integer, found -1"},
        ShortcutDecoding{R"({"keyCode":12,"modifierFlags":true})", std::nullopt,
                         "modifierFlags: expected an unsigned integer, found true"},
        ShortcutDecoding{R"([12, 0])", std::nullopt, "expected an object, found [12,0]"}));

TEST(LRShortcutConfiguration, EmptyIsAnEmptyObjectBothWays) {
    const auto encoded = toJson(LRShortcutConfiguration{});
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->dump(), "{}");

    for (const char* text : {"{}", R"({"shortcut":null})"}) {
        const auto decoded = fromJson<LRShortcutConfiguration>(Json::parse(text));
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(*decoded, LRShortcutConfiguration{}) << text;
    }
}

TEST(LRShortcutConfiguration, RoundTripsABoundShortcut) {
    const LRShortcutConfiguration bound{Shortcut(36, ModifierFlag::command)};
    const auto text = toJsonText(bound);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, R"({"shortcut":{"keyCode":36,"modifierFlags":1048576}})");
    const auto decoded = fromJsonText<LRShortcutConfiguration>(*text);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bound);
    EXPECT_NE(*decoded, LRShortcutConfiguration{});
}

TEST(LRShortcutConfiguration, AnIncompleteShortcutFailsTheRecord) {
    const auto decoded =
        fromJson<LRShortcutConfiguration>(Json::parse(R"({"shortcut":{"keyCode":12}})"));
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().path, "shortcut.modifierFlags");
}

TEST(JsonText, TextThatIsNotJsonIsAnError) {
    for (const char* text : {"", "{", "not json", "{\"shortcut\":}", "\xff\xfe"}) {
        const auto decoded = fromJsonText<LRShortcutConfiguration>(text);
        ASSERT_FALSE(decoded) << text;
        EXPECT_EQ(decoded.error(), (DecodeError{"", "is not valid JSON"})) << text;
    }
}

}  // namespace
}  // namespace velora
