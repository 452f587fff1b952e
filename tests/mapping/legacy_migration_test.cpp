#include <gtest/gtest.h>

#include "../storage/recording_user_defaults.hpp"
#include "keyed_archive_writer.hpp"
#include "mapping/legacy_identifiers.hpp"
#include "mapping/legacy_migration.hpp"
#include "support/manual_main_queue.hpp"

namespace velora {
namespace {

using testing::ArchiveFormat;
using testing::keyedArchive;

constexpr Shortcut commandShiftE{14, 0x120000};
constexpr Shortcut optionA{0, 0x80000};

PropertyData notAnArchive() {
    const std::string text = "not an archive";
    return PropertyData(text.begin(), text.end());
}

class LegacyMigrationTest : public ::testing::Test {
  protected:
    MigratedKeys migrate(const PropertyDictionary& entries) {
        return migrateLegacyEntries(entries, store);
    }
    LRSliderChangePreferences preferences() {
        return store.sharedSettings().value().sliderChangePreferences;
    }

    testing::RecordingUserDefaults defaults;
    ManualMainQueue queue;
    ConfigurationStore store{defaults, queue};
};

TEST(LegacyKeysTest, KeyFormsOfEachKind) {
    const auto preset = legacySliderKeys("leftPanel#Preset.Amount");
    EXPECT_EQ(preset.step, "leftPanel#Preset_dotAmount#stepsize");
    EXPECT_EQ(preset.decrement, "leftPanel#Preset_dotAmount#decrease");
    EXPECT_EQ(preset.increment, "leftPanel#Preset_dotAmount#increase");

    EXPECT_EQ(legacyCheckboxKeys("CheckBox#Enable Profile Corrections").enable,
              "CheckBox#Enable Profile Corrections#checkboxenable");
    EXPECT_EQ(legacyCheckboxKeys("CheckBox#A.b").disable, "CheckBox#A.b#checkboxdisable");
    EXPECT_EQ(legacyButtonKey(legacyIdentifiers<LRButton>()[0].identifier),
              "Button#rightPanel#scrollPanel#Automatically straighten the photo_dot~rightPanel#"
              "Automatically straighten the photo_dot#button");
    EXPECT_EQ(legacyKeyKey("Key#↩"), "Key#↩#key");

    const struct {
        const char* identifier;
        std::optional<std::string> key;
    } menuCases[] = {
        {"MenuItem#Photo#Set Rating#★★★", "MenuItem#Photo#Set Rating#_star_star_star#menuitem"},
        {"MenuItem#File#Export...", "MenuItem#File#Export_dot_dot_dot#menuitem"},
        {"MenuItem#A: b.★", "MenuItem#A_ddot b_dot_star#menuitem"},
        {"MenuItemLibrary#View#Go to Develop~View#Loupe",
         "MenuItemLibrary#View#Go to Develop~View#Loupe#menuitemlibrary"},
        {"MenuItemDevelop#View#Loupe.★:~View#Loupe",
         "MenuItemDevelop#View#Loupe.★:~View#Loupe#menuitemdevelop"},
        {"#MenuItem#View#Survey", std::nullopt},
        {"MenuItem", std::nullopt},
        {"MenuItemOther#View#Loupe", std::nullopt},
    };
    for (const auto& c : menuCases) {
        EXPECT_EQ(legacyMenuItemKey(c.identifier), c.key) << c.identifier;
    }
}

TEST(LegacyKeysTest, TablesHoldEveryOlderIdentifierOnce) {
    EXPECT_EQ(legacyIdentifiers<LRSlider>().size(), 81u);
    EXPECT_EQ(legacyIdentifiers<LRMenuItem>().size(), 70u);
    std::set<LRSlider> sliders;
    for (const auto& [identifier, slider] : legacyIdentifiers<LRSlider>()) sliders.insert(slider);
    EXPECT_EQ(sliders.size(), 81u);
    for (const auto later : {LRSlider::incrementalTemperature, LRSlider::maskAmount,
                             LRSlider::purpleFringeAmount, LRSlider::greenFringeAmount}) {
        EXPECT_FALSE(sliders.contains(later)) << rawValue(later);
    }
    std::set<std::string> menuKeys;
    for (const auto& [identifier, item] : legacyIdentifiers<LRMenuItem>()) {
        if (auto key = legacyMenuItemKey(identifier)) menuKeys.insert(*key);
    }
    EXPECT_EQ(menuKeys.size(), 69u);
}

TEST_F(LegacyMigrationTest, AStepAloneReplacesTheWholeSliderRecord) {
    store.registrar(LRSlider::exposure).setValue({0.5, optionA, commandShiftE});
    const auto keys = migrate({{"rightPanel#scrollPanel#Exposure2012#stepsize", 0.2}});
    EXPECT_EQ(keys, MigratedKeys{"rightPanel#scrollPanel#Exposure2012#stepsize"});
    EXPECT_EQ(store.registrar(LRSlider::exposure).value(),
              (LRSliderConfiguration{0.2, std::nullopt, std::nullopt}));
}

TEST_F(LegacyMigrationTest, SliderShortcutsAndStepInBothArchiveFormats) {
    const auto keys = migrate({
        {"leftPanel#Preset_dotAmount#decrease", keyedArchive(0, 0x80000, ArchiveFormat::xml)},
        {"leftPanel#Preset_dotAmount#increase", keyedArchive(14, 0x120000)},
        {"leftPanel#Preset_dotAmount#stepsize", std::int64_t{5}},
        {"leftPanel#Preset.Amount#decrease", keyedArchive(1, 0)},  // the dot was never kept
    });
    EXPECT_EQ(keys, (MigratedKeys{"leftPanel#Preset_dotAmount#decrease",
                                  "leftPanel#Preset_dotAmount#increase",
                                  "leftPanel#Preset_dotAmount#stepsize"}));
    EXPECT_EQ(store.registrar(LRSlider::presetAmount).value(),
              (LRSliderConfiguration{5.0, optionA, commandShiftE}));
}

TEST_F(LegacyMigrationTest, EntriesOfTheWrongTypeAreLeftAlone) {
    store.registrar(LRSlider::tint).setValue({3.0, optionA, std::nullopt});
    const auto keys = migrate({
        {"rightPanel#scrollPanel#Tint#stepsize", "5"},
        {"rightPanel#scrollPanel#Tint#decrease", std::int64_t{7}},
        {"Key#↩#key", true},
        {"MenuItem#Edit#Undo#menuitem", PropertyArray{}},
    });
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(store.registrar(LRSlider::tint).value(),
              (LRSliderConfiguration{3.0, optionA, std::nullopt}));
    EXPECT_EQ(store.registrar(LRKey::returnKey).value(), LRShortcutConfiguration{});
}

TEST_F(LegacyMigrationTest, DataThatYieldsNoShortcutStillCounts) {
    store.registrar(LRMenuItem::undo).setValue({optionA});
    store.registrar(LRSlider::tint).setValue({3.0, optionA, optionA});
    const auto keys = migrate({
        {"MenuItem#Edit#Undo#menuitem", notAnArchive()},
        {"rightPanel#scrollPanel#Tint#increase", notAnArchive()},
    });
    EXPECT_EQ(keys, (MigratedKeys{"MenuItem#Edit#Undo#menuitem",
                                  "rightPanel#scrollPanel#Tint#increase"}));
    EXPECT_EQ(store.registrar(LRMenuItem::undo).value(), LRShortcutConfiguration{});
    EXPECT_EQ(store.registrar(LRSlider::tint).value(), LRSliderConfiguration{});
}

TEST_F(LegacyMigrationTest, ShortcutKindsAndTheirKeyForms) {
    const auto keys = migrate({
        {"MenuItem#Photo#Set Rating#_star_star_star#menuitem", keyedArchive(20, 0x100000)},
        {"MenuItem#File#Export_dot_dot_dot#menuitem", keyedArchive(14, 0x120000)},
        {"MenuItemLibrary#View#Go to Develop~View#Loupe#menuitemlibrary", keyedArchive(2, 0)},
        {"MenuItemDevelop#View#Loupe~View#Loupe#menuitemdevelop", keyedArchive(37, 0)},
        {"MenuItem#Photo#Set Rating#★★★#menuitem", keyedArchive(21, 0)},  // never written so
        {"Key#↩#key", keyedArchive(36, 0x100000, ArchiveFormat::xml)},
        {legacyButtonKey(legacyIdentifiers<LRButton>()[0].identifier), keyedArchive(0, 0x40000)},
    });
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_FALSE(keys.contains("MenuItem#Photo#Set Rating#★★★#menuitem"));
    EXPECT_EQ(store.registrar(LRMenuItem::setStarRating3).value().shortcut,
              (Shortcut{20, 0x100000}));
    EXPECT_EQ(store.registrar(LRMenuItem::exportSelectedPhotos).value().shortcut, commandShiftE);
    EXPECT_EQ(store.registrar(LRMenuItem::goToDevelopLoupeView).value().shortcut, (Shortcut{2, 0}));
    EXPECT_EQ(store.registrar(LRMenuItem::goToLibraryLoupeView).value().shortcut,
              (Shortcut{37, 0}));
    EXPECT_EQ(store.registrar(LRKey::returnKey).value().shortcut, (Shortcut{36, 0x100000}));
    EXPECT_EQ(store.registrar(LRButton::autoStraighten).value().shortcut, (Shortcut{0, 0x40000}));
}

TEST_F(LegacyMigrationTest, CheckboxEnableShortcutWinsAndBothKeysAreTaken) {
    const auto keys = migrate({
        {"CheckBox#Remove Chromatic Aberration#checkboxenable", keyedArchive(1, 0)},
        {"CheckBox#Remove Chromatic Aberration#checkboxdisable", keyedArchive(2, 0)},
        {"CheckBox#Enable Profile Corrections#checkboxdisable", keyedArchive(3, 0)},
    });
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(store.registrar(LRCheckbox::removeChromaticAberration).value().shortcut,
              (Shortcut{1, 0}));
    EXPECT_EQ(store.registrar(LRCheckbox::profileCorrections).value().shortcut, (Shortcut{3, 0}));
}

struct PreferenceCase {
    const char* name;
    PropertyDictionary entries;
    bool converted;
    LRSliderChangePreferences expected;
};

LRSliderChangePreferences changed(auto change) {
    LRSliderChangePreferences preferences;
    change(preferences);
    return preferences;
}

TEST_F(LegacyMigrationTest, PreferenceEntries) {
    using P = LRSliderChangePreferences;
    const PreferenceCase cases[] = {
        {"personalized as a number",
         {{"modifierPersonalizedStepSize", std::int64_t{1}}},
         true,
         changed([](P& p) { p.shouldEnablePersonalizedChanges = true; })},
        {"personalized as a Boolean",
         {{"modifierPersonalizedStepSize", true}},
         true,
         changed([](P& p) { p.shouldEnablePersonalizedChanges = true; })},
        {"personalized as text", {{"modifierPersonalizedStepSize", "1"}}, false, {}},
        {"smaller 0.75", {{"modifierSmallerStepSize", 0.75}}, true, changed([](P& p) {
             p.smallerChangesModifier.change = SmallerChange::x0_75;
         })},
        {"smaller 0.3", {{"modifierSmallerStepSize", 0.3}}, false, {}},
        {"smaller shift", {{"modifierSmaller", std::int64_t{0x20000}}}, true, changed([](P& p) {
             p.smallerChangesModifier.modifierKey = ChangeModifierKey::shift;
         })},
        {"smaller Shift and Command", {{"modifierSmaller", std::int64_t{0x120000}}}, false, {}},
        {"smaller flags as a real", {{"modifierSmaller", 131072.0}}, false, {}},
        {"larger 2 as an integer", {{"modifierLargerStepSize", std::int64_t{2}}}, true, {}},
        {"larger 9.5", {{"modifierLargerStepSize", 9.5}}, true, changed([](P& p) {
             p.largerChangesModifier.change = LargerChange::x9_5;
         })},
        {"larger 1.0", {{"modifierLargerStepSize", 1.0}}, false, {}},
        {"larger 10.5", {{"modifierLargerStepSize", 10.5}}, false, {}},
        {"larger command", {{"modifierLarger", std::int64_t{0x100000}}}, true, changed([](P& p) {
             p.largerChangesModifier.modifierKey = ChangeModifierKey::command;
         })},
        {"larger none", {{"modifierLarger", std::int64_t{0}}}, true, {}},
        {"larger negative", {{"modifierLarger", std::int64_t{-1}}}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::RecordingUserDefaults local;
        ConfigurationStore localStore(local, queue);
        const auto keys = migrateLegacyEntries(c.entries, localStore);
        EXPECT_EQ(keys.size(), c.converted ? 1u : 0u);
        EXPECT_EQ(localStore.sharedSettings().value().sliderChangePreferences, c.expected);
        queue.drain();
    }
}

TEST_F(LegacyMigrationTest, PreferencesChangeOnlyTheirOwnMembers) {
    Settings settings{true, changed([](LRSliderChangePreferences& p) {
                          p.largerChangesModifier = {LargerChange::x5_0, ChangeModifierKey::option};
                      }),
                      true};
    store.sharedSettings().setValue(settings);
    const auto keys = migrate({{"modifierSmaller", std::int64_t{0x40000}},
                               {"modifierSmallerStepSize", 0.25},
                               {"modifierLarger", std::int64_t{0x120000}}});
    EXPECT_EQ(keys, (MigratedKeys{"modifierSmaller", "modifierSmallerStepSize"}));
    settings.sliderChangePreferences.smallerChangesModifier = {SmallerChange::x0_25,
                                                               ChangeModifierKey::control};
    EXPECT_EQ(store.sharedSettings().value(), settings);
}

TEST_F(LegacyMigrationTest, ConvertedRecordsAreStoredByTheirHolders) {
    const PropertyDictionary entries{
        {"Key#↩#key", keyedArchive(36, 0x100000)},
        {"modifierPersonalizedStepSize", std::int64_t{1}},
        {"unrelated", "kept"},
    };
    const auto keys = migrate(entries);
    EXPECT_EQ(keys, (MigratedKeys{"Key#↩#key", "modifierPersonalizedStepSize"}));
    queue.drain();
    EXPECT_EQ(fromJsonText<LRShortcutConfiguration>(*defaults.text("Key - return")),
              LRShortcutConfiguration{Shortcut(36, 0x100000)});
    EXPECT_TRUE(fromJsonText<Settings>(*defaults.text("Settings"))
                    ->sliderChangePreferences.shouldEnablePersonalizedChanges);

    // Once the caller removed the keys, another run finds nothing to convert.
    PropertyDictionary left = entries;
    for (const auto& key : keys) left.erase(key);
    EXPECT_TRUE(migrate(left).empty());
}

}  // namespace
}  // namespace velora
