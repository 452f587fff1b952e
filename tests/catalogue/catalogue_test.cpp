/*
 * Tests the static catalogue of actionable kinds. forEachKind visits each kind type in a fixed
 * order, and free functions such as rawValue, fromRawValue, title, storageKey and locations read
 * per-case table data. The first tests check invariants across the whole table: unique non-empty
 * raw values that parse back, unique storage keys across all 272 cases, and a named location for
 * every control. The rest pin single entries: slider steps, panel locations and lists, menu
 * locations with their strategies, help-text rules, key codes, plugin query items, command paths
 * and preset slots.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/all_actionable_kinds.hpp"
#include "catalogue/slider_lists.hpp"

namespace velora {
namespace {

TEST(AllActionableKinds, VisitsTheKindsInTheFixedOrderWithTheirCounts) {
    std::vector<std::pair<std::string, std::size_t>> visited;
    // The template lambda gets a std::type_identity tag, so it can name the kind type without
    // needing a value of it.
    forEachKind([&]<class Kind>(std::type_identity<Kind>) {
        visited.emplace_back(ActionableTraits<Kind>::kindName, allCases<Kind>().size());
    });
    const std::vector<std::pair<std::string, std::size_t>> expected{
        {"LRButton", 2}, {"LRCheckbox", 4},   {"LRDevelopPreset", 20},
        {"LRKey", 1},    {"LRMenuItem", 138}, {"LRPluginBasicCommand", 22},
        {"LRSlider", 85}};
    EXPECT_EQ(visited, expected);
}

TEST(AllActionableKinds, RawValuesAreUniqueAndParseBackToTheirCase) {
    forEachKind([]<class Kind>(std::type_identity<Kind>) {
        // The set is created inside the lambda, so raw values need only be unique within one kind.
        std::set<std::string_view> seen;
        for (const Kind kind : allCases<Kind>()) {
            const auto raw = rawValue(kind);
            EXPECT_FALSE(raw.empty());
            EXPECT_TRUE(seen.insert(raw).second) << "duplicate " << raw;
            EXPECT_EQ(fromRawValue<Kind>(raw), kind) << raw;
            EXPECT_EQ(id(kind), raw);
            EXPECT_FALSE(title(kind).empty()) << raw;
        }
        // An empty string matches no case, since every raw value was checked non-empty above.
        EXPECT_EQ(fromRawValue<Kind>(""), std::nullopt);
    });
}

TEST(AllActionableKinds, StorageKeysArePrefixAndRawValue) {
    // The key is the kind's prefix, " - ", then the raw value. For a checkbox, whose raw value is
    // its display name, the key keeps the spaces.
    EXPECT_EQ(storageKey(LRSlider::exposure), "Slider - exposure");
    EXPECT_EQ(storageKey(LRCheckbox::invertSelectedMask), "CheckBox - Invert Selected Mask");
    EXPECT_EQ(storageKey(LRButton::autoStraighten), "Button - autoStraighten");
    EXPECT_EQ(storageKey(LRMenuItem::undo), "Menu Item - undo");
    EXPECT_EQ(storageKey(LRKey::returnKey), "Key - return");
    EXPECT_EQ(storageKey(LRPluginBasicCommand::aiDenoise), "Plugin Basic Command - aiDenoise");
    EXPECT_EQ(storageKey(LRDevelopPreset::preset1), "Develop Preset - preset1");

    std::set<std::string> keys;
    std::size_t count = 0;
    forEachKind([&]<class Kind>(std::type_identity<Kind>) {
        for (const Kind kind : allCases<Kind>()) {
            keys.insert(storageKey(kind));
            ++count;
        }
    });
    // 272 is 2 + 4 + 20 + 1 + 138 + 22 + 85, the per-kind counts checked above.
    EXPECT_EQ(count, 272u);
    // The set's size equals the count only if no storage key repeats, even across kinds.
    EXPECT_EQ(keys.size(), count);
}

TEST(Controls, EveryControlHasALocationWithAName) {
    forEachKind([]<class Kind>(std::type_identity<Kind>) {
        // if constexpr drops this block at compile time for kinds outside LRControl, so
        // locations() need not exist for them.
        if constexpr (LRControl<Kind>) {
            for (const Kind kind : allCases<Kind>()) {
                const auto found = locations(kind);
                EXPECT_FALSE(found.empty()) << rawValue(kind);
                for (const auto& location : found) EXPECT_FALSE(location.name.empty());
            }
        }
    });
}

TEST(Sliders, TemperatureCasesShareATitleOnly) {
    EXPECT_EQ(title(LRSlider::temperature), "Temperature");
    EXPECT_EQ(title(LRSlider::incrementalTemperature), "Temperature");
    // The two temperature sliders share a title, but their steps and storage keys differ.
    EXPECT_EQ(defaultStep(LRSlider::temperature), 100.0);
    EXPECT_EQ(defaultStep(LRSlider::incrementalTemperature), 2.0);
    EXPECT_NE(storageKey(LRSlider::temperature), storageKey(LRSlider::incrementalTemperature));
}

TEST(Sliders, DefaultStepsOtherThanTenAreTheListedOnes) {
    // Only these sliders have a step other than 10.
    const std::map<LRSlider, double> special{{LRSlider::temperature, 100},
                                             {LRSlider::incrementalTemperature, 2},
                                             {LRSlider::tint, 3},
                                             {LRSlider::exposure, 0.1},
                                             {LRSlider::cropAngle, 0.5},
                                             {LRSlider::sharpenRadius, 0.5},
                                             {LRSlider::perspectiveRotate, 1},
                                             {LRSlider::perspectiveScale, 5},
                                             {LRSlider::purpleFringeAmount, 5},
                                             {LRSlider::greenFringeAmount, 5}};
    for (const LRSlider slider : allCases<LRSlider>()) {
        const auto found = special.find(slider);
        // For example, exposure finds 0.1 in the map, while vibrance is not listed and must give
        // 10.
        EXPECT_EQ(defaultStep(slider), found == special.end() ? 10.0 : found->second)
            << rawValue(slider);
    }
}

TEST(Sliders, LocationsOfTheSpecialCases) {
    using P = LRPanelLocation::Position;
    // Copying the returned range into a vector lets EXPECT_EQ compare it with a literal list.
    const auto list = [](LRSlider slider) {
        const auto found = locations(slider);
        return std::vector<LRPanelLocation>(found.begin(), found.end());
    };
    EXPECT_EQ(list(LRSlider::presetAmount),
              (std::vector<LRPanelLocation>{{P::left, false, "Preset.Amount"}}));
    // The braces are position, isInsideScrollPanel and name. Crop angle is listed both outside and
    // inside the scroll panel, in that order.
    EXPECT_EQ(list(LRSlider::cropAngle), (std::vector<LRPanelLocation>{{P::right, false, "Angle"},
                                                                       {P::right, true, "Angle"}}));
    EXPECT_EQ(list(LRSlider::profileAmount),
              (std::vector<LRPanelLocation>{{P::right, false, "Look.Amount"},
                                            {P::right, true, "Look.Amount"}}));
    // Tint has two names, both inside the right scroll panel.
    EXPECT_EQ(list(LRSlider::tint),
              (std::vector<LRPanelLocation>{{P::right, true, "Tint"},
                                            {P::right, true, "IncrementalTint"}}));
    EXPECT_EQ(list(LRSlider::purpleFringeAmount),
              (std::vector<LRPanelLocation>{{P::right, true, "DefringePurpleAmount"}}));
    EXPECT_EQ(title(LRSlider::purpleFringeAmount), "Purple Fringe Amount");

    std::size_t rightScrollOnly = 0;
    for (const LRSlider slider : allCases<LRSlider>()) {
        const auto found = locations(slider);
        // A slider counts only when its one location is on the right and inside the scroll panel.
        if (found.size() == 1 && found[0].position == P::right && found[0].isInsideScrollPanel) {
            ++rightScrollOnly;
        }
    }
    // 85 sliders minus the four shown to fail that test (presetAmount, cropAngle, profileAmount
    // and tint) leaves 81. So no other slider may fail it.
    EXPECT_EQ(rightScrollOnly, 81u);
}

TEST(Sliders, ListsHoldTheirCasesOnce) {
    // A list holds no repeats when collecting it into a set keeps its size.
    const auto unique = [](const auto& list) {
        return std::set<LRSlider>(list.begin(), list.end()).size() == list.size();
    };
    // 13 basic sliders minus vibrance gives the 12 mask sliders checked below.
    EXPECT_EQ(basicDevelopSliders.size(), 13u);
    EXPECT_EQ(otherBasicSliders.size(), 4u);
    EXPECT_EQ(maskSliders.size(), 12u);
    EXPECT_EQ(transformSliders.size(), 7u);
    EXPECT_TRUE(unique(basicDevelopSliders) && unique(otherBasicSliders) && unique(maskSliders) &&
                unique(transformSliders));

    // The mask sliders are the basic ones without vibrance, in the same order.
    std::vector<LRSlider> basicWithoutVibrance;
    for (const LRSlider slider : basicDevelopSliders) {
        if (slider != LRSlider::vibrance) basicWithoutVibrance.push_back(slider);
    }
    EXPECT_EQ(basicWithoutVibrance, std::vector<LRSlider>(maskSliders.begin(), maskSliders.end()));
    for (const LRSlider slider : transformSliders) {
        // Every transform slider's raw value starts with "perspective".
        EXPECT_TRUE(rawValue(slider).starts_with("perspective"));
    }
}

TEST(MenuItems, AlternativesAndStrategies) {
    // These menu items have several alternative locations.
    EXPECT_EQ(locations(LRMenuItem::createVirtualCopy).size(), 3u);
    EXPECT_EQ(locations(LRMenuItem::selectSpotRemovalTool).size(), 4u);
    EXPECT_EQ(locations(LRMenuItem::readMetadataFromFiles).size(), 3u);
    EXPECT_EQ(locations(LRMenuItem::saveMetadataToFiles).size(), 3u);

    const auto library = locations(LRMenuItem::goToLibraryLoupeView);
    const auto develop = locations(LRMenuItem::goToDevelopLoupeView);
    ASSERT_EQ(library.size(), 1u);
    ASSERT_EQ(develop.size(), 2u);
    EXPECT_EQ(library[0].name, "Loupe");
    EXPECT_EQ(library[0].searchStrategy, LRMenuLocation::SearchStrategy::last);
    EXPECT_EQ(develop[0].name, "Go to Develop");
    EXPECT_EQ(develop[1].name, "Loupe");
    EXPECT_EQ(develop[1].searchStrategy, LRMenuLocation::SearchStrategy::first);
    // Both loupe entries point at the same menu item.
    EXPECT_EQ(library[0].item, develop[1].item);
    EXPECT_NE(library[0], develop[1]);  // they differ only in the search strategy

    std::set<std::string_view> prefixed;
    std::size_t lastCount = 0;
    for (const LRMenuItem item : allCases<LRMenuItem>()) {
        for (const auto& location : locations(item)) {
            // The only non-exact strategy used in the table is prefix. Suffix is exercised only on
            // the copy below.
            if (location.matchStrategy != LRMenuLocation::MatchStrategy::exact) {
                EXPECT_EQ(location.matchStrategy, LRMenuLocation::MatchStrategy::prefix);
                prefixed.insert(rawValue(item));
            }
            // The library loupe is the one location searched from the last match. lastCount checks
            // that no other location is.
            if (location.searchStrategy == LRMenuLocation::SearchStrategy::last) ++lastCount;
        }
    }
    EXPECT_EQ(prefixed, (std::set<std::string_view>{"editInPhotoshop", "redo", "undo"}));
    EXPECT_EQ(lastCount, 1u);
}

TEST(MenuItems, TitlesAreComparedCharacterForCharacter) {
    const auto snapshot = locations(LRMenuItem::createNewSnapshot);
    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(snapshot[0].name, "New Snapshot...");
    // The escaped character is a different code point from the three periods in the stored name,
    // so a character-for-character comparison rejects it.
    EXPECT_FALSE(matchesTitle(snapshot[0], "New Snapshot\u2026"));
    EXPECT_TRUE(matchesTitle(snapshot[0], "New Snapshot..."));

    const auto undo = locations(LRMenuItem::undo)[0];
    // A prefix match accepts a title that carries extra text after the name.
    EXPECT_TRUE(matchesTitle(undo, "Undo \"Exposure\""));
    EXPECT_FALSE(matchesTitle(undo, "Redo"));

    // The copy switches the strategy to test suffix matching without a table entry.
    LRMenuLocation suffix = undo;
    suffix.matchStrategy = LRMenuLocation::MatchStrategy::suffix;
    EXPECT_TRUE(matchesTitle(suffix, "Cannot Undo"));
    // Here the name starts the title instead of ending it, so a suffix match fails.
    EXPECT_FALSE(matchesTitle(suffix, "Undo Move"));

    EXPECT_EQ(locations(LRMenuItem::setStarRating3)[0].name, "\u2605\u2605\u2605");
    EXPECT_EQ(locations(LRMenuItem::setStarRating0)[0].name, "None");
    // A menu's displayed name can differ from the case's title.
    EXPECT_EQ(locations(LRMenuItem::beforeAfter)[0].name, "Before Only");
    EXPECT_EQ(title(LRMenuItem::beforeAfter), "Before / After");
}

TEST(MenuLocationItems, MenuPaths) {
    using L = LRMenuLocation;
    using Path = std::vector<std::string_view>;
    // A menu built with no submenu gives a path of just the menu.
    EXPECT_EQ(menuPath(L::Photo{}), (Path{"Photo"}));
    EXPECT_EQ(menuPath(L::Photo{L::Photo::Submenu::developSettings}),
              (Path{"Photo", "Develop Settings"}));
    EXPECT_EQ(menuPath(L::Library{L::Library::Submenu::previews}), (Path{"Library", "Previews"}));
    EXPECT_EQ(menuPath(L::View{L::View::Submenu::createNewMask}),
              (Path{"View", "Create New Mask"}));
    EXPECT_EQ(menuPath(L::Tools{L::Tools::Submenu::createNewMask}),
              (Path{"Tools", "Create New Mask"}));
    EXPECT_EQ(menuPath(L::Tools{L::Tools::Submenu::addToMask}),
              (Path{"Tools", "Add to Mask with"}));
    EXPECT_EQ(menuPath(L::View{L::View::Submenu::beforeAfter}), (Path{"View", "Before / After"}));
    EXPECT_EQ(menuPath(L::Window{L::Window::Submenu::screenMode}), (Path{"Window", "Screen Mode"}));
    EXPECT_EQ(menuPath(L::Settings{}), (Path{"Settings"}));
    EXPECT_EQ(menuPath(L::Metadata{}), (Path{"Metadata"}));
    // The same submenu title under two menus is two different items.
    EXPECT_NE(L::Item(L::View{L::View::Submenu::createNewMask}),
              L::Item(L::Tools{L::Tools::Submenu::createNewMask}));
    // The same menu with and without a submenu makes unequal items.
    EXPECT_NE(L::Item(L::Photo{}), L::Item(L::Photo{L::Photo::Submenu::editIn}));
}

TEST(Checkboxes, RawValuesAreDisplayNamesAndTitlesAddTheAction) {
    for (const LRCheckbox checkbox : allCases<LRCheckbox>()) {
        // A checkbox title is its raw value followed by " (Disable/Enable)".
        EXPECT_EQ(title(checkbox), std::string(rawValue(checkbox)) + " (Disable/Enable)");
        ASSERT_EQ(locations(checkbox).size(), 1u);
        EXPECT_EQ(locations(checkbox)[0].position, LRPanelLocation::Position::right);
        EXPECT_TRUE(locations(checkbox)[0].isInsideScrollPanel);
    }
    EXPECT_EQ(rawValue(LRCheckbox::removeChromaticAberration), "Remove Chromatic Aberration");
    // The location name need not match the raw value.
    EXPECT_EQ(locations(LRCheckbox::profileCorrections)[0].name, "Enable Profile Corrections");
    EXPECT_EQ(locations(LRCheckbox::invertSelectedMask)[0].name, "Invert");
}

// One row gives the checkbox, the help text seen (or none) and whether acceptsHelpText must accept
// it.
struct HelpTextCase {
    LRCheckbox checkbox;
    std::optional<std::string_view> helpText;
    bool accepted;
};

TEST(Checkboxes, HelpTextRule) {
    // An absent help text differs from an empty one. For example, profileCorrections accepts only
    // no text, and an empty string is rejected. A checkbox also rejects help text that another
    // checkbox accepts.
    const std::vector<HelpTextCase> cases{
        {LRCheckbox::invertSelectedMask, "Turn off invert (')", true},
        {LRCheckbox::invertSelectedMask, "Turn on invert (')", true},
        {LRCheckbox::invertSelectedMask, "Invert the mask", false},
        {LRCheckbox::invertSelectedMask, std::nullopt, true},
        {LRCheckbox::profileCorrections, std::nullopt, true},
        {LRCheckbox::profileCorrections, "", false},
        {LRCheckbox::profileCorrections, "Enable lens profile", false},
        {LRCheckbox::removeChromaticAberration, "Remove lateral chromatic aberration", true},
        {LRCheckbox::constrainCrop, "Constrains the crop to the original image area", true},
        {LRCheckbox::constrainCrop, "Remove lateral chromatic aberration", false},
    };
    for (const auto& [checkbox, helpText, accepted] : cases) {
        EXPECT_EQ(acceptsHelpText(checkbox, helpText), accepted)
            << rawValue(checkbox) << " / " << helpText.value_or("(none)");
    }
}

TEST(Buttons, HelpTextRuleAndLocations) {
    EXPECT_TRUE(acceptsHelpText(LRButton::autoStraighten, "Automatically straighten the photo."));
    // autoStraighten requires its exact help text, so none at all is rejected.
    EXPECT_FALSE(acceptsHelpText(LRButton::autoStraighten, std::nullopt));
    EXPECT_FALSE(acceptsHelpText(LRButton::autoStraighten, "Auto tone"));
    // updateTransform requires that no help text be present. An empty string counts as present.
    EXPECT_TRUE(acceptsHelpText(LRButton::updateTransform, std::nullopt));
    EXPECT_FALSE(acceptsHelpText(LRButton::updateTransform, ""));
    EXPECT_FALSE(acceptsHelpText(LRButton::updateTransform, "Update the transform"));

    using P = LRPanelLocation::Position;
    const auto found = locations(LRButton::updateTransform);
    // The vector comparison is ordered, so the location inside the scroll panel must come first.
    EXPECT_EQ(
        std::vector<LRPanelLocation>(found.begin(), found.end()),
        (std::vector<LRPanelLocation>{{P::right, true, "Update"}, {P::right, false, "Update"}}));
}

TEST(Keys, ReturnIsTitledEnter) {
    EXPECT_EQ(rawValue(LRKey::returnKey), "return");
    EXPECT_EQ(title(LRKey::returnKey), "Enter");
    EXPECT_EQ(keyCode(LRKey::returnKey), 36);
}

TEST(PluginBasicCommands, QueryItemsTellNoValueFromEmptyValue) {
    using Items = std::vector<PluginQueryItem>;
    // A query item with no value differs from one whose value is an empty string.
    EXPECT_EQ(queryItems(LRPluginBasicCommand::aspectRatioAsShot),
              (Items{{"asshot", std::nullopt}}));
    EXPECT_NE(queryItems(LRPluginBasicCommand::aspectRatioAsShot), (Items{{"asshot", ""}}));
    // Values are kept as text, such as "8.5".
    EXPECT_EQ(queryItems(LRPluginBasicCommand::aspectRatio8_5x11),
              (Items{{"w", "8.5"}, {"h", "11"}}));
    EXPECT_EQ(queryItems(LRPluginBasicCommand::aspectRatio16x9), (Items{{"w", "16"}, {"h", "9"}}));
    EXPECT_EQ(queryItems(LRPluginBasicCommand::aiDenoise), (Items{{"aiDenoise", std::nullopt}}));
}

TEST(PluginBasicCommands, CommandPathsGroupTheCasesInOrder) {
    std::string paths;
    for (const auto command : allCases<LRPluginBasicCommand>()) {
        // Only the first letter of each command path is collected, in allCases order.
        paths += std::string(commandPath(command)).substr(0, 1);
        if (commandPath(command) == "remove") {
            EXPECT_TRUE(title(command).ends_with(" (v14.1+)"));
        }
    }
    // The 22 letters (8 a, 6 t, 7 r, 1 e) require the commands sharing a first letter to be
    // contiguous and the groups to come in this order.
    EXPECT_EQ(paths, "aaaaaaaattttttrrrrrrre");
}

TEST(DevelopPresets, TwentySlotsNumberedInOrder) {
    // Slots are numbered from 1, so the first case must be slot 1 with raw value "preset1".
    int expected = 1;
    for (const auto slot : allCases<LRDevelopPreset>()) {
        EXPECT_EQ(slotNumber(slot), expected);
        EXPECT_EQ(rawValue(slot), "preset" + std::to_string(expected));
        EXPECT_EQ(title(slot), "Develop Preset " + std::to_string(expected));
        EXPECT_EQ(commandPath(slot), "developPresets");
        ++expected;
    }
}

}  // namespace
}  // namespace velora
