// Every bindable control of the catalogue, found and acted on in the model Lightroom
// Classic 14 through the real lookups and actions.

#include <gtest/gtest.h>

#include <map>

#include "automation/lr_action.hpp"
#include "automation/menu_lookup.hpp"
#include "automation/panel_lookup.hpp"
#include "automation/slider_step.hpp"
#include "lightroom_world.hpp"

namespace velora {
namespace {

using testing_support::LightroomWorld;

// The model's id of the element at a control's n-th location: plain for the first, ".<n+1>"
// appended for later ones.
std::string locationId(const std::string& base, std::size_t index) {
    return index == 0 ? base : base + "." + std::to_string(index + 1);
}

template <class Location>
std::size_t indexOf(std::span<const Location> all, const Location& location) {
    return static_cast<std::size_t>(std::ranges::find(all, location) - all.begin());
}

bool isLibraryModuleMenu(const LRMenuLocation& location) {
    return std::holds_alternative<LRMenuLocation::Library>(location.item) ||
           std::holds_alternative<LRMenuLocation::Metadata>(location.item);
}

// The menu bar of the Library module: its own menus shown, the Develop module's gone.
void showWholeLibraryModule(LightroomWorld& world) {
    world.ax.setAttribute(world.el("menuBar.library"), "AXTitle", std::string("Library"));
    world.ax.setAttribute(world.el("menuBar.metadata"), "AXTitle", std::string("Metadata"));
    for (const auto* id : {"menuBar.develop", "menuBar.settings", "menuBar.tools"}) {
        world.ax.setAttribute(world.el(id), "AXTitle", std::string(""));
    }
}

const std::map<LRCheckbox, std::string> checkboxIds{
    {LRCheckbox::removeChromaticAberration, "checkbox.removeChromaticAberration"},
    {LRCheckbox::profileCorrections, "checkbox.profileCorrections"},
    {LRCheckbox::invertSelectedMask, "checkbox.invertSelectedMask"},
    {LRCheckbox::constrainCrop, "checkbox.constrainCrop"},
};

class ModelLightroom : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(world.loaded); }
    LightroomWorld world;
};

TEST_F(ModelLightroom, EverySliderIsFoundAtItsFirstLocation) {
    for (const auto slider : allCases<LRSlider>()) {
        const auto found = findElement(world.ax, world.application, slider);
        ASSERT_TRUE(found) << rawValue(slider) << ": " << text(found.error());
        EXPECT_EQ(world.ax.idOf(found->element), "slider." + std::string(rawValue(slider)));
        EXPECT_EQ(found->location, locations(slider)[0]) << rawValue(slider);
    }
}

TEST_F(ModelLightroom, EveryCheckboxAndButtonIsFound) {
    for (const auto checkbox : allCases<LRCheckbox>()) {
        const auto found = findElement(world.ax, world.application, checkbox);
        ASSERT_TRUE(found) << rawValue(checkbox) << ": " << text(found.error());
        EXPECT_EQ(
            world.ax.idOf(found->element),
            locationId(checkboxIds.at(checkbox), indexOf(locations(checkbox), found->location)));
    }
    for (const auto button : allCases<LRButton>()) {
        const auto found = findElement(world.ax, world.application, button);
        ASSERT_TRUE(found) << rawValue(button) << ": " << text(found.error());
        EXPECT_EQ(world.ax.idOf(found->element), "button." + std::string(rawValue(button)));
        EXPECT_EQ(found->location, locations(button)[0]) << rawValue(button);
    }
}

// In the Develop module a command is found at its first location outside the Library
// module's menus; commands only the Library module has are found once it shows.
TEST_F(ModelLightroom, EveryMenuItemIsFound) {
    LightroomWorld library;
    showWholeLibraryModule(library);
    std::size_t libraryOnly = 0;
    for (const auto item : allCases<LRMenuItem>()) {
        const auto all = locations(item);
        const auto base = "menu." + std::string(rawValue(item));
        const auto developIndex = static_cast<std::size_t>(
            std::ranges::find_if_not(all, isLibraryModuleMenu) - all.begin());
        const auto found = findElement(world.ax, world.application, item);
        if (developIndex == all.size()) {
            ++libraryOnly;
            EXPECT_FALSE(found) << base;
            const auto inLibrary = findElement(library.ax, library.application, item);
            ASSERT_TRUE(inLibrary) << base << ": " << text(inLibrary.error());
            EXPECT_EQ(library.ax.idOf(inLibrary->element), base);
            continue;
        }
        ASSERT_TRUE(found) << base << ": " << text(found.error());
        EXPECT_EQ(found->location, all[developIndex]) << base;
        EXPECT_EQ(world.ax.idOf(found->element), locationId(base, developIndex));
    }
    EXPECT_GT(libraryOnly, 0U);
}

// The step a slider's increment moves it by, worked out from the catalogue by hand: the
// default step (over 50 for temperature), never less than the slider's quantum.
double expectedDelta(LRSlider slider) {
    if (slider == LRSlider::temperature) return defaultStep(slider) / temperatureDivisor;
    return std::max(defaultStep(slider), roundingQuantum(slider));
}

TEST_F(ModelLightroom, EverySliderMovesByItsDefaultStepBothWays) {
    for (const auto slider : allCases<LRSlider>()) {
        const auto id = "slider." + std::string(rawValue(slider));
        const double start = world.value(id);
        const double maximum = std::get<double>(*world.attribute(id, "AXMaxValue"));
        const double minimum = std::get<double>(*world.attribute(id, "AXMinValue"));
        const double delta = expectedDelta(slider);
        const double step = defaultStep(slider);

        ASSERT_TRUE(
            world.run(OffsetValueAction{slider, step, OffsetValueAction::Direction::forward, {}}))
            << id;
        const double raised = std::min(start + delta, maximum);
        EXPECT_NEAR(world.value(id), raised, 1e-9) << id;

        ASSERT_TRUE(
            world.run(OffsetValueAction{slider, step, OffsetValueAction::Direction::backward, {}}))
            << id;
        EXPECT_NEAR(world.value(id), std::max(raised - delta, minimum), 1e-9) << id;
    }
}

TEST_F(ModelLightroom, EveryCheckboxButtonAndDevelopMenuCommandIsPressed) {
    std::size_t presses = 0;
    const auto press = [&](const PressActionable& control) {
        world.ax.clearChanges();
        const auto result = world.run(PressAction{control});
        EXPECT_TRUE(result) << (result ? "" : result.error().text());
        EXPECT_EQ(world.ax.changes().size(), 1U);
        presses += world.ax.changes().size();
    };
    for (const auto checkbox : allCases<LRCheckbox>()) press(checkbox);
    for (const auto button : allCases<LRButton>()) press(button);
    std::size_t expected = allCases<LRCheckbox>().size() + allCases<LRButton>().size();
    for (const auto item : allCases<LRMenuItem>()) {
        // AI Denoise on this Lightroom (14.3) goes to the plug-in.
        if (item == LRMenuItem::aiDenoise) continue;
        if (std::ranges::all_of(locations(item), isLibraryModuleMenu)) continue;
        press(item);
        ++expected;
    }
    EXPECT_EQ(presses, expected);
}

}  // namespace
}  // namespace velora
