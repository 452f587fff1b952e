/*
 * Tests the JSON codec for stored configuration records (slider, shortcut and develop preset
 * configurations, and slider change preferences) and for actionable cases. toJson and fromJson
 * return results whose error carries a member path and a message. The decoded and encoded helpers
 * unwrap these results while flagging failures. A parameterized table lists malformed records with
 * the path each failure must name. The final tests cover the text layer: UTF-8 checks on encoding,
 * a nesting limit, and short descriptions of oversized values.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "catalogue/all_actionable_kinds.hpp"
#include "catalogue/slider_change_preferences.hpp"

namespace velora {
namespace {

template <class T>
T decoded(const char* text) {
    auto result = fromJson<T>(Json::parse(text));
    // gtest evaluates the streamed message only when the expectation fails, so error() is reached
    // only when the result holds an error.
    EXPECT_TRUE(result) << text << ": " << result.error().text();
    // On failure the test goes on with a default value instead of aborting.
    return result.value_or(T{});
}

template <class T>
Json encoded(const T& value) {
    auto result = toJson(value);
    EXPECT_TRUE(result) << result.error().text();
    return result.value_or(Json());
}

TEST(LRSliderConfiguration, EncodesOnlyTheSetMembers) {
    // Unset optional members are left out, not written as null.
    EXPECT_EQ(encoded(LRSliderConfiguration{}).dump(), "{}");
    EXPECT_EQ(encoded(LRSliderConfiguration{0.5, std::nullopt, std::nullopt}),
              Json::parse(R"({"value":0.5})"));
    // Shortcut(1, 2) encodes as keyCode 1 and modifierFlags 2.
    EXPECT_EQ(encoded(LRSliderConfiguration{std::nullopt, Shortcut(1, 2), Shortcut(3, 4)}),
              Json::parse(R"({"decrementShortcut":{"keyCode":1,"modifierFlags":2},
                              "incrementShortcut":{"keyCode":3,"modifierFlags":4}})"));
}

TEST(LRSliderConfiguration, DecodesMissingAndNullAsEmpty) {
    EXPECT_EQ(decoded<LRSliderConfiguration>("{}"), LRSliderConfiguration{});
    // Both null and missing members decode to an unset optional.
    EXPECT_EQ(decoded<LRSliderConfiguration>(
                  R"({"value":null,"decrementShortcut":null,"incrementShortcut":null})"),
              LRSliderConfiguration{});
    EXPECT_EQ(decoded<LRSliderConfiguration>(
                  R"({"value":5,"incrementShortcut":{"keyCode":3,"modifierFlags":4}})"),
              (LRSliderConfiguration{5.0, std::nullopt, Shortcut(3, 4)}));
}

TEST(LRSliderConfiguration, EqualityTellsAnEmptyValueFromASetOne) {
    // A set value differs from no value, even when the set value is a plausible default.
    EXPECT_NE(LRSliderConfiguration{}, (LRSliderConfiguration{10.0, {}, {}}));
    EXPECT_EQ((LRSliderConfiguration{10.0, {}, {}}), (LRSliderConfiguration{10.0, {}, {}}));
}

TEST(LRSliderConfiguration, AStepThatIsNotFiniteCannotBeEncoded) {
    for (const double step :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        const auto result = toJson(LRSliderConfiguration{step, std::nullopt, std::nullopt});
        ASSERT_FALSE(result) << step;
        // A NaN or infinite value is rejected at path "value", and the text encoder fails as well.
        EXPECT_EQ(result.error().path, "value");
        EXPECT_FALSE(toJsonText(LRSliderConfiguration{step, {}, {}}));
    }
}

TEST(LRDevelopPresetConfiguration, JsonForms) {
    const Preset preset{"Color", "Vivid"};
    EXPECT_EQ(encoded(LRDevelopPresetConfiguration{}).dump(), "{}");
    EXPECT_EQ(encoded(LRDevelopPresetConfiguration{preset, std::nullopt}),
              Json::parse(R"({"preset":{"folderName":"Color","name":"Vivid"}})"));
    EXPECT_EQ(decoded<LRDevelopPresetConfiguration>(
                  R"({"preset":{"folderName":"Color","name":"Vivid"},"shortcut":null})"),
              (LRDevelopPresetConfiguration{preset, std::nullopt}));
    // 1048576 and 0x100000 are the same number written two ways.
    EXPECT_EQ(decoded<LRDevelopPresetConfiguration>(
                  R"({"shortcut":{"keyCode":18,"modifierFlags":1048576}})"),
              (LRDevelopPresetConfiguration{std::nullopt, Shortcut(18, 0x100000)}));
}

TEST(LRSliderChangePreferences, DefaultJsonForm) {
    // The default preferences: personalized changes off, factors 0.5 and 2.0, and no modifier key.
    const Json expected = Json::parse(R"({
        "shouldEnablePersonalizedChanges": false,
        "smallerChangesModifier": {"change": 0.5, "modifierKey": "none"},
        "largerChangesModifier": {"change": 2.0, "modifierKey": "none"}})");
    EXPECT_EQ(encoded(LRSliderChangePreferences{}), expected);
    EXPECT_EQ(fromJson<LRSliderChangePreferences>(expected), LRSliderChangePreferences{});
}

TEST(LRSliderChangePreferences, RoundTripsEveryFactorAndKey) {
    for (const auto smaller : allCases<SmallerChange>()) {
        for (const auto larger : allCases<LargerChange>()) {
            for (const auto key : allCases<ChangeModifierKey>()) {
                // Each combination of smaller factor, larger factor and key is tried, with the
                // flag set to true.
                const LRSliderChangePreferences preferences{true, {smaller, key}, {larger, key}};
                auto text = toJsonText(preferences);
                ASSERT_TRUE(text);
                EXPECT_EQ(fromJsonText<LRSliderChangePreferences>(*text), preferences) << *text;
            }
        }
    }
}

TEST(LRSliderChangePreferences, IntegerFactorsReadAsTheirDouble) {
    const auto preferences = decoded<LRSliderChangePreferences>(R"({
        "shouldEnablePersonalizedChanges": true,
        "smallerChangesModifier": {"change": 0.75, "modifierKey": "shift"},
        "largerChangesModifier": {"change": 10, "modifierKey": "option"}})");
    // The JSON integer 10 is accepted as the 10.0 factor.
    EXPECT_EQ(preferences.largerChangesModifier.change, LargerChange::x10_0);
    EXPECT_EQ(preferences.smallerChangesModifier.modifierKey, ChangeModifierKey::shift);
}

// Each row is one record whose decoding must fail as a whole, and the path it must name.
struct FailingRecord {
    const char* type;
    const char* json;
    const char* path;
};

// map(discard) drops the decoded value and keeps only success or the error. Any type name not
// matched above decodes as preferences.
Result<void, DecodeError> decodeAs(std::string_view type, const Json& json) {
    const auto discard = [](const auto&) {};
    if (type == "slider") return fromJson<LRSliderConfiguration>(json).map(discard);
    if (type == "shortcut") return fromJson<LRShortcutConfiguration>(json).map(discard);
    if (type == "preset") return fromJson<LRDevelopPresetConfiguration>(json).map(discard);
    return fromJson<LRSliderChangePreferences>(json).map(discard);
}

class FailingRecordTest : public testing::TestWithParam<FailingRecord> {};

TEST_P(FailingRecordTest, FailsNamingTheMember) {
    const auto result = decodeAs(GetParam().type, Json::parse(GetParam().json));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().path, GetParam().path) << result.error().text();
    // Besides the path, every failure must carry a message.
    EXPECT_FALSE(result.error().message.empty());
}

constexpr const char* smallerOk = R"("smallerChangesModifier":{"change":0.5,"modifierKey":"none"})";
constexpr const char* largerOk = R"("largerChangesModifier":{"change":2,"modifierKey":"none"})";

// Joins the non-empty members with commas into one object, so passing "" leaves that member out.
// For example, preferences(smallerOk, "") gives the flag and the smaller modifier only.
std::string preferences(const std::string& smaller, const std::string& larger,
                        const std::string& flag = R"("shouldEnablePersonalizedChanges":false)") {
    std::string members;
    for (const auto& member : {flag, smaller, larger}) {
        if (member.empty()) continue;
        members += (members.empty() ? "" : ",") + member;
    }
    return "{" + members + "}";
}

// These strings are defined at namespace scope before the table, so the c_str() pointers stored in
// it stay valid while the tests read it.
const std::string changeOne =
    preferences(smallerOk, R"("largerChangesModifier":{"change":1.0,"modifierKey":"none"})");
const std::string changeHalfStep =
    preferences(R"("smallerChangesModifier":{"change":0.3,"modifierKey":"none"})", largerOk);
const std::string betweenFactors =
    preferences(smallerOk, R"("largerChangesModifier":{"change":2.25,"modifierKey":"none"})");
const std::string unknownKey =
    preferences(smallerOk, R"("largerChangesModifier":{"change":2.0,"modifierKey":"fn"})");
const std::string keyMissing = preferences(R"("smallerChangesModifier":{"change":0.5})", largerOk);
const std::string changeAsText =
    preferences(R"("smallerChangesModifier":{"change":"0.5","modifierKey":"none"})", largerOk);
const std::string largerMissing = preferences(smallerOk, "");
const std::string flagMissing = preferences(smallerOk, largerOk, "");
const std::string flagAsNumber =
    preferences(smallerOk, largerOk, R"("shouldEnablePersonalizedChanges":1)");
const std::string smallerFactorAsLarger =
    preferences(R"("smallerChangesModifier":{"change":2.0,"modifierKey":"none"})", largerOk);

// Each failure names the innermost member at fault. A wrong top-level type names the empty path.
// With shortcut {} the first member reported missing is keyCode. A change factor must be a number
// from its own allowed list: 1.0, 0.3, 2.25, a larger factor used as a smaller one, and "0.5" as
// text all fail. The flag must be a boolean, so 1 fails.
INSTANTIATE_TEST_SUITE_P(
    Table, FailingRecordTest,
    testing::Values(
        FailingRecord{"slider", R"({"value":"10"})", "value"},
        FailingRecord{"slider", R"({"decrementShortcut":{"keyCode":12}})",
                      "decrementShortcut.modifierFlags"},
        FailingRecord{"slider", R"({"incrementShortcut":{"keyCode":"a","modifierFlags":0}})",
                      "incrementShortcut.keyCode"},
        FailingRecord{"slider", R"({"incrementShortcut":[]})", "incrementShortcut"},
        FailingRecord{"slider", R"("exposure")", ""},
        FailingRecord{"shortcut", R"({"shortcut":{"modifierFlags":0}})", "shortcut.keyCode"},
        FailingRecord{"shortcut", "null", ""},
        FailingRecord{"preset", R"({"preset":{"folderName":"Color"}})", "preset.name"},
        FailingRecord{"preset", R"({"preset":{"folderName":3,"name":"Vivid"}})",
                      "preset.folderName"},
        FailingRecord{"preset", R"({"preset":{"folderName":"a","name":"b"},"shortcut":{}})",
                      "shortcut.keyCode"},
        FailingRecord{"preferences", changeOne.c_str(), "largerChangesModifier.change"},
        FailingRecord{"preferences", changeHalfStep.c_str(), "smallerChangesModifier.change"},
        FailingRecord{"preferences", betweenFactors.c_str(), "largerChangesModifier.change"},
        FailingRecord{"preferences", smallerFactorAsLarger.c_str(),
                      "smallerChangesModifier.change"},
        FailingRecord{"preferences", changeAsText.c_str(), "smallerChangesModifier.change"},
        FailingRecord{"preferences", unknownKey.c_str(), "largerChangesModifier.modifierKey"},
        FailingRecord{"preferences", keyMissing.c_str(), "smallerChangesModifier.modifierKey"},
        FailingRecord{"preferences", largerMissing.c_str(), "largerChangesModifier"},
        FailingRecord{"preferences", flagMissing.c_str(), "shouldEnablePersonalizedChanges"},
        FailingRecord{"preferences", flagAsNumber.c_str(), "shouldEnablePersonalizedChanges"}));

TEST(ActionableJson, CasesEncodeAsTheirRawValue) {
    EXPECT_EQ(encoded(LRCheckbox::invertSelectedMask), Json("Invert Selected Mask"));
    EXPECT_EQ(encoded(LRKey::returnKey), Json("return"));
    EXPECT_EQ(fromJson<LRSlider>(Json("exposure")), LRSlider::exposure);
    EXPECT_EQ(fromJson<LRCheckbox>(Json("Profile Corrections")), LRCheckbox::profileCorrections);

    // Raw values are case-sensitive, so "Exposure" fails while "exposure" decodes.
    const auto unknown = fromJson<LRSlider>(Json("Exposure"));
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().text(), "unknown raw value \"Exposure\"");
    // The case name of a checkbox is not its raw value.
    EXPECT_FALSE(fromJson<LRCheckbox>(Json("profileCorrections")));
    EXPECT_FALSE(fromJson<LRMenuItem>(Json(3)));
}

TEST(DecodeErrorText, JoinsMembersAndIndices) {
    const DecodeError inner{"keyCode", "is missing"};
    // Context is added from the inside out. inMember prefixes "name.", atIndex prefixes "[3]", and
    // text() joins the path and message with ": ".
    EXPECT_EQ(inner.inMember("shortcut").atIndex(3).inMember("menuItemConfigurations").text(),
              "menuItemConfigurations[3].shortcut.keyCode: is missing");
    // An empty path gives the message alone.
    EXPECT_EQ((DecodeError{"", "is not valid JSON"}).text(), "is not valid JSON");
}

TEST(JsonText, TextThatIsNotUtf8CannotBeEncoded) {
    // The byte \xff cannot occur in UTF-8, so text encoding must fail instead of writing it.
    const LRDevelopPresetConfiguration broken{Preset{"Folder", "bad \xff name"}, std::nullopt};
    const auto text = toJsonText(broken);
    ASSERT_FALSE(text);
    EXPECT_FALSE(text.error().message.empty());
}

std::string nestedJson(std::size_t depth) {
    // For example, depth 3 gives "[[[]]]".
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonText, NestingIsBoundedBeforeParsing) {
    // Exactly maximumJsonDepth levels pass, and one more fails.
    EXPECT_TRUE(checkJsonNesting(nestedJson(maximumJsonDepth)));
    EXPECT_FALSE(checkJsonNesting(nestedJson(maximumJsonDepth + 1)));
    // Brackets in strings, escaped quotes included, do not count.
    EXPECT_TRUE(checkJsonNesting(R"({"a": "[[[[\"[[[[", "b": [1]})", 2));
    // Here "\\" is an escaped backslash, so the next quote ends the string. The object plus [[1]]
    // then reaches depth 3, over the limit of 2.
    EXPECT_FALSE(checkJsonNesting(R"({"a": "\\", "b": [[1]]})", 2));

    EXPECT_TRUE(parseJsonText(nestedJson(maximumJsonDepth)));
    // A record whose stored text nests far too deep decodes as a plain failure.
    const auto deep = "{\"shortcut\":" + nestedJson(1'000'000) + "}";
    const auto record = fromJsonText<LRShortcutConfiguration>(deep);
    ASSERT_FALSE(record);
    // A million levels must fail with a message that mentions nesting.
    EXPECT_NE(record.error().message.find("nested"), std::string::npos) << record.error().text();
}

TEST(JsonText, DescriptionsStayShortHoweverDeepTheValue) {
    Json deep = Json::array();
    // Each level is moved into a new outer array, building 100,000 levels without copying the
    // inner value.
    for (int i = 0; i < 100'000; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    const auto text = describeJson(deep);
    // A deep value is cut to 40 opening brackets followed by "...", while a small value prints in
    // full.
    EXPECT_EQ(text, std::string(40, '[') + "...");
    EXPECT_EQ(describeJson(Json::parse(R"({"a":[1,2],"b":"x"})")), R"({"a":[1,2],"b":"x"})");
    // The wrong member of a record is described, not dumped.
    Json stored = Json::object();
    stored["shortcut"] = std::move(deep);
    const auto record = fromJson<LRShortcutConfiguration>(stored);
    ASSERT_FALSE(record);
    // The failure message stays under 100 characters even though the bad member is 100,000 levels
    // deep.
    EXPECT_LT(record.error().message.size(), 100u);
}

}  // namespace
}  // namespace velora
