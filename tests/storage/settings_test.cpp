/*
 * Checks how Settings decodes from and encodes to JSON text, and how a ConfigurationStore loads,
 * converts and writes the shared settings through RecordingUserDefaults. The decoding cases pin
 * which members are required, which fall back to false, and which values make the whole record
 * fail. The shared-settings tests seed the defaults with setText, which is not logged, so any
 * entry in writes or any counted synchronization comes from the store itself. The older "Slider
 * Change Preferences" key is folded into the settings once and then removed, and it is left alone
 * when it cannot be decoded.
 */
#include <gtest/gtest.h>

#include "recording_user_defaults.hpp"
#include "storage/configuration_store.hpp"
#include "support/manual_main_queue.hpp"

namespace velora {
namespace {

using testing::RecordingUserDefaults;

// Slider change preferences with personalization off and factors 0.5 and 2.0 with no modifier key;
// the conversion test stores them inside the settings to show that the older key's preferences win
// over them.
constexpr const char* defaultPreferences =
    R"({"shouldEnablePersonalizedChanges":false,)"
    R"("smallerChangesModifier":{"change":0.5,"modifierKey":"none"},)"
    R"("largerChangesModifier":{"change":2.0,"modifierKey":"none"}})";

// The JSON form of what personal() returns: personalization on, 0.25 with shift and 4.5 with
// option, so decoded records can be compared against personal().
constexpr const char* personalPreferences =
    R"({"shouldEnablePersonalizedChanges":true,)"
    R"("smallerChangesModifier":{"change":0.25,"modifierKey":"shift"},)"
    R"("largerChangesModifier":{"change":4.5,"modifierKey":"option"}})";

LRSliderChangePreferences personal() {
    return {true,
            {SmallerChange::x0_25, ChangeModifierKey::shift},
            {LargerChange::x4_5, ChangeModifierKey::option}};
}

// Wraps member text in braces, so settingsJson(R"("a":1)") gives {"a":1}; callers write the commas
// between members themselves.
std::string settingsJson(const std::string& members) {
    return "{" + members + "}";
}

struct DecodeCase {
    const char* name;
    std::string json;
    std::optional<Settings> expected;  // none: fails to decode
};

// The factor case has every member present but uses 1.0, which is not one of the SmallerChange
// cases, so the whole Settings fails rather than only that member.
TEST(SettingsTest, DecodingRules) {
    const std::string prefs = std::string(R"("sliderChangePreferences":)") + personalPreferences;
    const DecodeCase cases[] = {
        {"all three members",
         settingsJson(R"("enableBasicDevelopAdjustmentsInLibrary":true,)" + prefs +
                      R"(,"enableBasicDevelopAdjustmentsForMasks":true)"),
         Settings{true, personal(), true}},
        {"mask setting missing reads as false",
         settingsJson(R"("enableBasicDevelopAdjustmentsInLibrary":true,)" + prefs),
         Settings{true, personal(), false}},
        {"mask setting null reads as false",
         settingsJson(R"("enableBasicDevelopAdjustmentsInLibrary":false,)" + prefs +
                      R"(,"enableBasicDevelopAdjustmentsForMasks":null)"),
         Settings{false, personal(), false}},
        {"preferences missing", settingsJson(R"("enableBasicDevelopAdjustmentsInLibrary":true)"),
         std::nullopt},
        {"library setting missing", settingsJson(prefs), std::nullopt},
        {"library setting of the wrong type",
         settingsJson(R"("enableBasicDevelopAdjustmentsInLibrary":1,)" + prefs), std::nullopt},
        {"mask setting of the wrong type",
         settingsJson(R"("enableBasicDevelopAdjustmentsInLibrary":true,)" + prefs +
                      R"(,"enableBasicDevelopAdjustmentsForMasks":"yes")"),
         std::nullopt},
        {"a factor that is not one of the cases",
         settingsJson(R"("enableBasicDevelopAdjustmentsInLibrary":true,"sliderChangePreferences":)"
                      R"({"shouldEnablePersonalizedChanges":true,)"
                      R"("smallerChangesModifier":{"change":1.0,"modifierKey":"none"},)"
                      R"("largerChangesModifier":{"change":2.0,"modifierKey":"none"}})"),
         std::nullopt},
        {"not an object", "[]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = fromJsonText<Settings>(c.json);
        if (c.expected) {
            // On an unexpected failure the decoder's error text is printed with the assertion.
            ASSERT_TRUE(decoded) << decoded.error().text();
            EXPECT_EQ(*decoded, *c.expected);
        } else {
            EXPECT_FALSE(decoded);
        }
    }
}

// The mask setting is written even as false, and the object has exactly three members;
// showChangesInHeadsUpDisplay, false here, is left out.
TEST(SettingsTest, EncodesAllThreeMembersAndReadsBack) {
    const Settings settings{true, personal(), false};
    const auto text = toJsonText(settings);
    ASSERT_TRUE(text);
    const auto json = Json::parse(*text);
    EXPECT_EQ(json.size(), 3u);
    EXPECT_EQ(json["enableBasicDevelopAdjustmentsForMasks"], false);
    EXPECT_EQ(fromJsonText<Settings>(*text), settings);
}

// showChangesInHeadsUpDisplay is left out of the JSON when false and written as true when set; a
// non-boolean value such as "yes" fails the whole decode instead of falling back.
TEST(SettingsTest, HeadsUpChangesAreOffByDefaultAndStoredOnlyWhenOn) {
    EXPECT_FALSE(Settings{}.showChangesInHeadsUpDisplay);
    Settings on;
    on.showChangesInHeadsUpDisplay = true;
    const auto text = toJsonText(on);
    ASSERT_TRUE(text);
    EXPECT_EQ(Json::parse(*text)["showChangesInHeadsUpDisplay"], true);
    EXPECT_EQ(fromJsonText<Settings>(*text), on);
    EXPECT_FALSE(Json::parse(*toJsonText(Settings{})).contains("showChangesInHeadsUpDisplay"));
    const std::string prefs = std::string(R"("sliderChangePreferences":)") + defaultPreferences;
    EXPECT_FALSE(
        fromJsonText<Settings>(settingsJson(R"("enableBasicDevelopAdjustmentsInLibrary":true,)" +
                                            prefs + R"(,"showChangesInHeadsUpDisplay":"yes")")));
}

// Each test gets fresh in-memory defaults and a queue that runs posted work only when drained.
class SharedSettingsTest : public ::testing::Test {
  protected:
    RecordingUserDefaults defaults;
    ManualMainQueue queue;
};

// Stored settings that fail to decode, here for lack of the required preferences, become
// Settings{} in full, the stored library flag true included, while the stored text is not
// rewritten.
TEST_F(SharedSettingsTest, StoredSettingsWithoutPreferencesFallBackToTheDefault) {
    defaults.setText("Settings", R"({"enableBasicDevelopAdjustmentsInLibrary":true})");
    ConfigurationStore store(defaults, queue);
    EXPECT_EQ(store.sharedSettings().value(), Settings{});
    EXPECT_EQ(defaults.text("Settings"), R"({"enableBasicDevelopAdjustmentsInLibrary":true})");
}

// The older preferences replace the stored settings whole, so library and masks both read false
// although the stored settings had them true; the older key is removed and the new settings are
// written.
TEST_F(SharedSettingsTest, OlderPreferencesReplaceTheStoredSettingsOnce) {
    defaults.setText("Settings", settingsJson(R"("enableBasicDevelopAdjustmentsInLibrary":true,)"
                                              R"("sliderChangePreferences":)" +
                                              std::string(defaultPreferences) +
                                              R"(,"enableBasicDevelopAdjustmentsForMasks":true)"));
    defaults.setText("Slider Change Preferences", personalPreferences);

    ConfigurationStore store(defaults, queue);
    const Settings expected{false, personal(), false};
    EXPECT_EQ(store.sharedSettings().value(), expected);
    EXPECT_FALSE(defaults.value("Slider Change Preferences"));
    EXPECT_EQ(fromJsonText<Settings>(*defaults.text("Settings")), expected);
    // A single counted synchronization means the removal and the rewrite both came before one
    // synchronization, with no queue drain needed.
    EXPECT_EQ(defaults.synchronizations, 1);

    // Another start finds nothing more to convert.
    ConfigurationStore next(defaults, queue);
    EXPECT_EQ(next.sharedSettings().value(), expected);
    // The count stays at 1: the older key is gone, so the second store has nothing to convert and
    // nothing new to synchronize.
    EXPECT_EQ(defaults.synchronizations, 1);
}

// Without stored settings the conversion gives the same result, false flags with the personal
// preferences, and still removes the older key.
TEST_F(SharedSettingsTest, OlderPreferencesWithoutStoredSettings) {
    defaults.setText("Slider Change Preferences", personalPreferences);
    ConfigurationStore store(defaults, queue);
    EXPECT_EQ(store.sharedSettings().value(), (Settings{false, personal(), false}));
    EXPECT_FALSE(defaults.value("Slider Change Preferences"));
}

// The older value lacks both modifiers and fails to decode, so the stored settings are used as
// they are, both keys keep their text, and the empty write log shows the store wrote nothing.
TEST_F(SharedSettingsTest, UndecodableOlderPreferencesStayAndAreIgnored) {
    const std::string stored = settingsJson(R"("enableBasicDevelopAdjustmentsInLibrary":true,)"
                                            R"("sliderChangePreferences":)" +
                                            std::string(personalPreferences));
    defaults.setText("Settings", stored);
    defaults.setText("Slider Change Preferences", R"({"shouldEnablePersonalizedChanges":true})");

    ConfigurationStore store(defaults, queue);
    EXPECT_EQ(store.sharedSettings().value(), (Settings{true, personal(), false}));
    EXPECT_EQ(defaults.text("Slider Change Preferences"),
              R"({"shouldEnablePersonalizedChanges":true})");
    EXPECT_EQ(defaults.text("Settings"), stored);
    EXPECT_TRUE(defaults.writes.empty());
}

// Reading the settings and draining the queue leaves the Settings key absent; only a setValue
// followed by a drain stores it.
TEST_F(SharedSettingsTest, SettingsAreWrittenOnlyWhenFirstChanged) {
    ConfigurationStore store(defaults, queue);
    auto settings = store.sharedSettings().value();
    queue.drain();
    EXPECT_FALSE(defaults.value("Settings"));

    settings.enableBasicDevelopAdjustmentsForMasks = true;
    store.sharedSettings().setValue(settings);
    queue.drain();
    EXPECT_EQ(fromJsonText<Settings>(*defaults.text("Settings")), settings);
}

}  // namespace
}  // namespace velora
