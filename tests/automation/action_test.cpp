// The four actions against the model Lightroom Classic 14.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "automation/lr_action.hpp"
#include "catalogue/slider_lists.hpp"
#include "lightroom_world.hpp"
#include "lookup_test_support.hpp"

namespace velora {
namespace {

using testing_support::failureText;
using testing_support::LightroomWorld;
using Direction = OffsetValueAction::Direction;

constexpr auto forward = Direction::forward;
constexpr auto backward = Direction::backward;

std::string outcomeText(const LRActionResult& result) {
    return result ? "ok" : result.error().text();
}

std::vector<std::string> openedURLs(const SimulatedWorkspace& workspace) {
    std::vector<std::string> urls;
    for (const auto& request : workspace.openedURLs()) urls.push_back(request.url);
    return urls;
}

class ActionTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(world.loaded); }
    LightroomWorld world;
};

struct MoveCase {
    std::string name;
    OffsetValueAction action;
    std::string element;
    double start;
    double expected;
};

TEST_F(ActionTest, SliderMovesByTheRoundedStepWithinItsLimits) {
    const std::vector<MoveCase> cases{
        {"default exposure step",
         {LRSlider::exposure, 0.1, forward, {}},
         "slider.exposure",
         0,
         0.1},
        {"quantum 0.01, smaller change",
         {LRSlider::exposure, 0.5, forward, SmallerChange::x0_25},
         "slider.exposure",
         0,
         0.12},
        {"5 x 0.75",
         {LRSlider::contrast, 5, forward, SmallerChange::x0_75},
         "slider.contrast",
         0,
         3.5},
        {"3 x 0.5 is the quantum",
         {LRSlider::contrast, 3, forward, SmallerChange::x0_50},
         "slider.contrast",
         0,
         1},
        {"10 x 0.25",
         {LRSlider::contrast, 10, backward, SmallerChange::x0_25},
         "slider.contrast",
         0,
         -2},
        {"3 x 1.5", {LRSlider::contrast, 3, forward, LargerChange::x1_5}, "slider.contrast", 0, 4},
        {"temperature at its own location",
         {LRSlider::temperature, 100, forward, {}},
         "slider.temperature",
         5500,
         5502},
        {"temperature down",
         {LRSlider::temperature, 100, backward, LargerChange::x2_0},
         "slider.temperature",
         5500,
         5496},
        {"at the maximum stays there",
         {LRSlider::exposure, 0.1, forward, {}},
         "slider.exposure",
         5,
         5},
        {"at the minimum stays there",
         {LRSlider::exposure, 0.1, backward, {}},
         "slider.exposure",
         -5,
         -5},
        {"a move past the maximum stops at it",
         {LRSlider::exposure, 1, forward, {}},
         "slider.exposure",
         4.5,
         5},
        {"the first of two locations",
         {LRSlider::cropAngle, 0.5, forward, {}},
         "slider.cropAngle",
         0,
         0.5},
    };
    for (const auto& c : cases) {
        world.setValue(c.element, c.start);
        EXPECT_EQ(outcomeText(world.run(c.action)), "ok") << c.name;
        EXPECT_NEAR(world.value(c.element), c.expected, 1e-9) << c.name;
    }
}

TEST_F(ActionTest, TemperatureAtTheIncrementalSliderMovesByTheIncrementalStep) {
    world.ax.setAttribute(world.el("label.temperature"), "AXIdentifier", std::string(""));
    const OffsetValueAction up{LRSlider::temperature, 100, forward, {}};
    ASSERT_EQ(outcomeText(world.run(up)), "ok");
    EXPECT_EQ(world.value("slider.incrementalTemperature"), 2);
    EXPECT_EQ(world.value("slider.temperature"), 5500);

    world.setPersonalStep(LRSlider::incrementalTemperature, 7);
    ASSERT_EQ(outcomeText(world.run(
                  OffsetValueAction{LRSlider::temperature, 100, forward, SmallerChange::x0_50})),
              "ok");
    EXPECT_NEAR(world.value("slider.incrementalTemperature"), 2 + 3.5, 1e-9);
}

TEST_F(ActionTest, ATransformSliderTurnsConstrainCropOnFirst) {
    const OffsetValueAction vertical{LRSlider::perspectiveVertical, 1, forward, {}};
    ASSERT_EQ(outcomeText(world.run(vertical)), "ok");
    EXPECT_EQ(world.attribute("checkbox.constrainCrop", "AXValue"), AXValue(true));
    EXPECT_EQ(world.value("slider.perspectiveVertical"), 1);

    world.ax.clearChanges();
    ASSERT_EQ(outcomeText(world.run(vertical)), "ok");
    ASSERT_EQ(world.ax.changes().size(), 1U);  // only the slider's value
    EXPECT_EQ(world.ax.changes()[0].elementId, "slider.perspectiveVertical");
    EXPECT_EQ(world.attribute("checkbox.constrainCrop", "AXValue"), AXValue(true));
}

TEST_F(ActionTest, TheConstrainCropGuardsFailuresLeaveTheSliderAlone) {
    struct Case {
        std::string name;
        std::function<void(LightroomWorld&)> arrange;
        std::string expected;
        double value;
        bool pressed;
    };
    const std::vector<Case> cases{
        {"checkbox missing",
         [](auto& w) {
             w.ax.setAttribute(w.el("checkbox.constrainCrop"), "AXTitle", std::string("Lock"));
         },
         "notFound", 0, false},
        {"state unreadable",
         [](auto& w) {
             w.ax.injectError(w.el("checkbox.constrainCrop"), "AXValue", axError::cannotComplete);
         },
         failureText(axError::cannotComplete), 0, false},
        {"press refused",
         [](auto& w) {
             w.ax.injectError(w.el("checkbox.constrainCrop"), "AXPress",
                              axError::actionUnsupported);
         },
         failureText(axError::actionUnsupported), 0, false},
        {"state unknown: left alone",
         [](auto& w) { w.ax.removeAttribute(w.el("checkbox.constrainCrop"), "AXValue"); }, "ok", 1,
         false},
    };
    for (const auto& c : cases) {
        LightroomWorld w;
        c.arrange(w);
        EXPECT_EQ(outcomeText(w.run(OffsetValueAction{LRSlider::perspectiveX, 1, forward, {}})),
                  c.expected)
            << c.name;
        EXPECT_EQ(w.value("slider.perspectiveX"), c.value) << c.name;
        const bool pressed = std::ranges::any_of(
            w.ax.changes(), [](const AXChange& change) { return change.name == "AXPress"; });
        EXPECT_EQ(pressed, c.pressed) << c.name;
    }
}

TEST_F(ActionTest, ASliderWithoutValueOrLimitsIsNotChanged) {
    for (const std::string attribute : {"AXValue", "AXMinValue", "AXMaxValue"}) {
        LightroomWorld w;
        w.ax.removeAttribute(w.el("slider.exposure"), attribute);
        const auto result = w.run(OffsetValueAction{LRSlider::exposure, 0.1, forward, {}});
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), LRActionError::missingAttribute(attribute));
        EXPECT_EQ(result.error().text(), "missingAttribute(" + attribute + ")");
        EXPECT_TRUE(w.ax.changes().empty());
    }
    LightroomWorld w;
    w.ax.injectError(w.el("slider.exposure"), "AXMaxValue", axError::cannotComplete);
    EXPECT_EQ(outcomeText(w.run(OffsetValueAction{LRSlider::exposure, 0.1, forward, {}})),
              failureText(axError::cannotComplete));
    w.ax.clearError(w.el("slider.exposure"), "AXMaxValue");
    w.ax.injectError(w.el("slider.exposure"), "AXValue", axError::illegalArgument);
    EXPECT_FALSE(w.run(OffsetValueAction{LRSlider::exposure, 0.1, forward, {}}));
}

// A step of 1e308 times 10 overflows; Lightroom must never be sent the NaN that follows, and a
// slider that already reports NaN is left for the user to reset.
TEST_F(ActionTest, AValueThatIsNotFiniteChangesNothing) {
    struct Case {
        std::string name;
        OffsetValueAction action;
        std::string element;
        double start;
        std::string expected;
    };
    const double nan = std::nan("");
    const std::vector<Case> cases{
        {"overflowing step, larger change",
         {LRSlider::contrast, 1e308, forward, LargerChange::x10_0},
         "slider.contrast",
         0,
         "nonFiniteValue(contrast)"},
        {"overflowing step, backward",
         {LRSlider::exposure, 1e308, backward, LargerChange::x2_0},
         "slider.exposure",
         0,
         "nonFiniteValue(exposure)"},
        {"a transform slider: constrain crop is not pressed either",
         {LRSlider::perspectiveVertical, 1e308, forward, LargerChange::x10_0},
         "slider.perspectiveVertical",
         0,
         "nonFiniteValue(perspectiveVertical)"},
        {"slider reports NaN",
         {LRSlider::contrast, 5, forward, {}},
         "slider.contrast",
         nan,
         "nonFiniteValue(contrast)"},
        {"an infinite step",
         {LRSlider::contrast, std::numeric_limits<double>::infinity(), forward, {}},
         "slider.contrast",
         0,
         "nonFiniteValue(contrast)"},
        {"the largest finite step still moves to the limit",
         {LRSlider::contrast, 1e307, forward, LargerChange::x10_0},
         "slider.contrast",
         0,
         "ok"},
    };
    for (const auto& c : cases) {
        LightroomWorld w;
        w.setValue(c.element, c.start);
        w.ax.clearChanges();
        EXPECT_EQ(outcomeText(w.run(c.action)), c.expected) << c.name;
        if (c.expected == "ok") {
            EXPECT_EQ(w.value(c.element), 100) << c.name;
            continue;
        }
        EXPECT_TRUE(w.ax.changes().empty()) << c.name;
        EXPECT_EQ(w.attribute("checkbox.constrainCrop", "AXValue"), AXValue(false)) << c.name;
    }
}

TEST_F(ActionTest, TheLibraryRouteSendsDevelopSettingAndTouchesNoPanel) {
    world.changeSettings([](Settings& s) { s.enableBasicDevelopAdjustmentsInLibrary = true; });
    world.showLibraryModule();
    world.ax.removeElement(world.el("rightPanel"));
    ASSERT_EQ(outcomeText(world.run(OffsetValueAction{LRSlider::temperature, 100, forward, {}})),
              "ok");
    ASSERT_EQ(outcomeText(world.run(
                  OffsetValueAction{LRSlider::exposure, 0.5, backward, SmallerChange::x0_50})),
              "ok");
    EXPECT_EQ(openedURLs(world.workspace),
              (std::vector<std::string>{
                  "lightroom://com.plugin.velora/developSetting?name=Temperature&amount=100.0&"
                  "direction=forward&alternate_amount=2.0",
                  "lightroom://com.plugin.velora/developSetting?name=Exposure&amount=0.5&"
                  "direction=backward&change=0.5",
              }));
    EXPECT_EQ(world.workspace.openedURLs()[0].applicationPath, testing_support::lightroomBundle);
    // A slider outside the basic list still needs the panel.
    EXPECT_EQ(outcomeText(world.run(OffsetValueAction{LRSlider::sharpness, 5, forward, {}})),
              "missingPanel");
}

TEST_F(ActionTest, WithoutTheLibrarySettingOrOutsideLibraryThePanelIsSearched) {
    world.showLibraryModule();
    world.ax.removeElement(world.el("rightPanel"));
    const OffsetValueAction temperature{LRSlider::temperature, 100, forward, {}};
    EXPECT_EQ(outcomeText(world.run(temperature)), "missingPanel");

    LightroomWorld develop;
    develop.changeSettings([](Settings& s) { s.enableBasicDevelopAdjustmentsInLibrary = true; });
    ASSERT_EQ(outcomeText(develop.run(temperature)), "ok");
    EXPECT_EQ(develop.value("slider.temperature"), 5502);
    EXPECT_TRUE(develop.workspace.openedURLs().empty());
}

TEST_F(ActionTest, OnASelectedMaskTwelveBasicSlidersGoThroughThePlugin) {
    world.changeSettings([](Settings& s) { s.enableBasicDevelopAdjustmentsForMasks = true; });
    world.showMaskPanel();
    for (const auto slider : basicDevelopSliders) {
        world.workspace.clearRecords();
        world.ax.clearChanges();
        ASSERT_EQ(outcomeText(world.run(OffsetValueAction{slider, 1, forward, {}})), "ok");
        const bool throughPlugin = slider != LRSlider::vibrance;
        EXPECT_EQ(world.workspace.openedURLs().size(), throughPlugin ? 1U : 0U) << rawValue(slider);
        EXPECT_EQ(world.ax.changes().empty(), throughPlugin) << rawValue(slider);
        if (throughPlugin) {
            EXPECT_TRUE(world.workspace.openedURLs()[0].url.starts_with(
                "lightroom://com.plugin.velora/maskSlider?name="))
                << rawValue(slider);
        }
    }
}

TEST_F(ActionTest, TheMaskRouteNeedsTheSettingAndACheckedMaskingMenu) {
    const OffsetValueAction exposure{LRSlider::exposure, 0.1, forward, {}};
    world.changeSettings([](Settings& s) { s.enableBasicDevelopAdjustmentsForMasks = true; });
    ASSERT_EQ(outcomeText(world.run(exposure)), "ok");  // masking not checked
    EXPECT_EQ(world.value("slider.exposure"), 0.1);

    world.changeSettings([](Settings& s) { s.enableBasicDevelopAdjustmentsForMasks = false; });
    world.showMaskPanel();
    ASSERT_EQ(outcomeText(world.run(exposure)), "ok");
    EXPECT_EQ(world.value("slider.exposure"), 0.2);

    // A masking menu that cannot be found only means the route is not taken. (A call that
    // cannot complete would end the action: see the hung Lightroom below.)
    world.changeSettings([](Settings& s) { s.enableBasicDevelopAdjustmentsForMasks = true; });
    world.ax.injectError(world.el("menuBar.tools"), "AXChildren", axError::failure);
    ASSERT_EQ(outcomeText(world.run(exposure)), "ok");
    EXPECT_NEAR(world.value("slider.exposure"), 0.3, 1e-12);
    EXPECT_TRUE(world.workspace.openedURLs().empty());

    // The Library route comes first.
    world.ax.clearError(world.el("menuBar.tools"), "AXChildren");
    world.changeSettings([](Settings& s) { s.enableBasicDevelopAdjustmentsInLibrary = true; });
    world.showLibraryModule();
    ASSERT_EQ(outcomeText(world.run(exposure)), "ok");
    ASSERT_EQ(world.workspace.openedURLs().size(), 1U);
    EXPECT_TRUE(world.workspace.openedURLs()[0].url.starts_with(
        "lightroom://com.plugin.velora/developSetting?"));
}

TEST_F(ActionTest, FocusCheck) {
    const std::vector<LRAction> checked{
        OffsetValueAction{LRSlider::exposure, 0.1, forward, {}},
        PressAction{LRButton::autoStraighten},
        PluginCommandAction{LRPluginBasicCommand::removeHeal, {{"heal", std::nullopt}}},
    };
    struct Case {
        std::string name;
        std::function<void(LightroomWorld&)> arrange;
        std::string expected;
        bool isFocusError;
    };
    const std::vector<Case> cases{
        {"a text field", [](auto& w) { w.focusOn("searchField"); }, "unknownFocus", true},
        {"a value field", [](auto& w) { w.focusOn("value.exposure"); }, "unknownFocus", true},
        {"nothing focused", [](auto& w) { w.focusOn(std::nullopt); }, "unfocused", true},
        {"focus unreadable",
         [](auto& w) { w.ax.injectError(w.application, "AXFocusedUIElement", axError::failure); },
         "unfocused", true},
        {"role unreadable",
         [](auto& w) { w.ax.injectError(w.el("main"), "AXRole", axError::cannotComplete); },
         failureText(axError::cannotComplete), false},
        {"role absent", [](auto& w) { w.ax.injectError(w.el("main"), "AXRole", axError::noValue); },
         "unknownFocus", true},
        {"a scroll area", [](auto& w) { w.focusOn("rightScroll"); }, "ok", false},
    };
    for (const auto& c : cases) {
        for (const auto& action : checked) {
            LightroomWorld w;
            c.arrange(w);
            const auto result = w.run(action);
            EXPECT_EQ(outcomeText(result), c.expected) << c.name << " " << action.index();
            if (!result) {
                EXPECT_EQ(result.error().isFocusError(), c.isFocusError) << c.name;
                EXPECT_TRUE(w.ax.changes().empty()) << c.name;
                EXPECT_TRUE(w.workspace.openedURLs().empty()) << c.name;
            }
        }
    }
}

// A Lightroom that does not answer costs one messaging timeout per key: the first call that
// cannot complete ends the action, which fails with it (the engine swallows the key), even
// where a failed read would otherwise only mean "unfocused" or "route not taken".
TEST_F(ActionTest, AHungLightroomEndsTheActionAtItsFirstCall) {
    const std::vector<std::pair<std::string, LRAction>> actions{
        {"slider", OffsetValueAction{LRSlider::exposure, 0.1, forward, {}}},
        {"transform slider", OffsetValueAction{LRSlider::perspectiveX, 1.0, forward, {}}},
        {"button", PressAction{LRButton::autoStraighten}},
        {"menu item", PressAction{LRMenuItem::copyDevelopSettings}},
        {"plug-in command", PluginCommandAction{LRPluginBasicCommand::removeHeal, {}}},
    };
    for (const bool routesOn : {false, true}) {
        for (const auto& [name, action] : actions) {
            SCOPED_TRACE(name + (routesOn ? " with the plug-in routes" : ""));
            LightroomWorld w;
            w.changeSettings([&](Settings& s) {
                s.enableBasicDevelopAdjustmentsInLibrary = routesOn;
                s.enableBasicDevelopAdjustmentsForMasks = routesOn;
            });
            ASSERT_TRUE(w.ax.setMessagingTimeout(w.application, 0.001F));
            w.ax.setHung(w.pid, true);
            w.ax.resetCounters();
            const auto result = w.run(action);
            EXPECT_EQ(outcomeText(result), failureText(axError::cannotComplete));
            EXPECT_FALSE(!result && result.error().isFocusError());
            EXPECT_EQ(w.ax.totalCallCount(), 1u);
            EXPECT_TRUE(w.ax.changes().empty());
            EXPECT_TRUE(w.workspace.openedURLs().empty());

            w.ax.setHung(w.pid, false);
            EXPECT_EQ(outcomeText(w.run(action)), "ok");
        }
    }
}

// A failure met halfway ends the action there too, and one injected on a single attribute
// of a batched read counts as well.
TEST_F(ActionTest, ACallThatCannotCompleteHalfwayEndsTheAction) {
    world.ax.injectError(world.el("rightPanel"), "AXIdentifier", axError::cannotComplete);
    world.ax.resetCounters();
    EXPECT_EQ(outcomeText(world.run(OffsetValueAction{LRSlider::exposure, 0.1, forward, {}})),
              failureText(axError::cannotComplete));
    const auto callsUntilThen = world.ax.totalCallCount();
    EXPECT_LE(callsUntilThen, 4u);  // the focus, its role, the windows, the first window
    EXPECT_TRUE(world.ax.changes().empty());
}

TEST_F(ActionTest, ReturnIsPostedWithoutFlagsEvenWithTheFocusInATextField) {
    world.focusOn("searchField");
    ASSERT_EQ(outcomeText(world.run(KeyAction{LRKey::returnKey})), "ok");
    EXPECT_EQ(world.eventTap.postedEvents(),
              (std::vector<KeyEventToPost>{{36, true, 0}, {36, false, 0}}));

    world.eventTap.clearPostedEvents();
    world.eventTap.setPostingFails(true);
    EXPECT_EQ(outcomeText(world.run(KeyAction{LRKey::returnKey})), "ok");
    EXPECT_TRUE(world.eventTap.postedEvents().empty());
}

TEST_F(ActionTest, PressActionPressesTheFoundControl) {
    const std::vector<std::pair<PressActionable, std::string>> cases{
        {LRCheckbox::constrainCrop, "checkbox.constrainCrop"},
        {LRButton::autoStraighten, "button.autoStraighten"},
        {LRButton::updateTransform, "button.updateTransform"},
        {LRMenuItem::copyDevelopSettings, "menu.copyDevelopSettings"},
    };
    for (const auto& [control, id] : cases) {
        world.ax.clearChanges();
        ASSERT_EQ(outcomeText(world.run(PressAction{control})), "ok") << id;
        ASSERT_EQ(world.ax.changes().size(), 1U) << id;
        EXPECT_EQ(world.ax.changes()[0].elementId, id);
        EXPECT_EQ(world.ax.changes()[0].name, "AXPress");
    }
    EXPECT_EQ(world.attribute("checkbox.constrainCrop", "AXValue"), AXValue(true));

    world.ax.injectError(world.el("button.autoStraighten"), "AXPress", axError::cannotComplete);
    EXPECT_EQ(outcomeText(world.run(PressAction{LRButton::autoStraighten})),
              failureText(axError::cannotComplete));
    world.ax.removeElement(world.el("menu.copyDevelopSettings"));
    world.ax.setAttribute(world.el("menu.copyDevelopSettings.2"), "AXTitle", std::string("Copy"));
    EXPECT_EQ(outcomeText(world.run(PressAction{LRMenuItem::copyDevelopSettings})), "notFound");
}

// Versions compare component by component as numbers: 14.10 is newer than 14.3, 9.0 older.
TEST(AIDenoise, VersionsFrom14Point3GoThroughThePlugin) {
    const std::vector<std::pair<std::optional<std::string>, bool>> cases{
        {"14.3", true},    {"15.0", true},        {"14.10", true}, {"14.3.1", true},
        {"14.3.0", true},  {"14.2", false},       {"9.0", false},  {"14", false},
        {"14.2.9", false}, {std::nullopt, false}, {"", false},
    };
    for (const auto& [version, throughPlugin] : cases) {
        LightroomWorld world(version);
        ASSERT_EQ(outcomeText(world.run(PressAction{LRMenuItem::aiDenoise})), "ok");
        const auto label = version.value_or("unknown");
        if (throughPlugin) {
            EXPECT_EQ(openedURLs(world.workspace),
                      std::vector<std::string>{"lightroom://com.plugin.velora/edit?aiDenoise"})
                << label;
            EXPECT_TRUE(world.ax.changes().empty()) << label;
        } else {
            EXPECT_TRUE(world.workspace.openedURLs().empty()) << label;
            ASSERT_EQ(world.ax.changes().size(), 1U) << label;
            EXPECT_EQ(world.ax.changes()[0].elementId, "menu.aiDenoise") << label;
        }
    }
}

TEST_F(ActionTest, PluginCommandsGoToTheProcessOfTheApplicationElement) {
    const std::vector<std::pair<PluginCommandAction, std::string>> cases{
        {{LRPluginBasicCommand::aspectRatio2x3, queryItems(LRPluginBasicCommand::aspectRatio2x3)},
         "lightroom://com.plugin.velora/aspectRatio?w=2&h=3"},
        {{LRPluginBasicCommand::removeHeal, queryItems(LRPluginBasicCommand::removeHeal)},
         "lightroom://com.plugin.velora/remove?heal"},
        {{LRDevelopPreset::preset3, {{"B&W = Mono", "50% + Grain #2"}}},
         "lightroom://com.plugin.velora/"
         "developPresets?B%26W%20%3D%20Mono=50%25%20%2B%20Grain%20%232"},
    };
    // A second Lightroom listed first: the command still goes to the element's process.
    world.workspace.launch(SimulatedApplication{1, std::string(lightroomBundleIdentifier), "LRC",
                                                "/Applications/Other.app", "14.3", false});
    world.queue.drain();
    for (const auto& [action, url] : cases) {
        world.workspace.clearRecords();
        ASSERT_EQ(outcomeText(world.run(action)), "ok") << url;
        ASSERT_EQ(world.workspace.openedURLs().size(), 1U) << url;
        EXPECT_EQ(world.workspace.openedURLs()[0].url, url);
        EXPECT_EQ(world.workspace.openedURLs()[0].applicationPath,
                  testing_support::lightroomBundle);
    }
}

TEST_F(ActionTest, ACommandThatCannotBeSentIsNoFailure) {
    world.workspace.quit(world.pid);
    world.queue.drain();
    const PluginCommandAction heal{LRPluginBasicCommand::removeHeal, {{"heal", std::nullopt}}};
    EXPECT_EQ(outcomeText(world.run(heal)), "ok");
    EXPECT_TRUE(world.workspace.openedURLs().empty());
}

TEST(LRActionError, TextForms) {
    EXPECT_EQ(LRActionError::missingAttribute("AXMinValue").text(), "missingAttribute(AXMinValue)");
    EXPECT_EQ(LRActionError::unknownFocus().text(), "unknownFocus");
    EXPECT_EQ(LRActionError::unfocused().text(), "unfocused");
    EXPECT_EQ(LRActionError(AXControlError::missingScrollArea).text(), "missingScrollArea");
    EXPECT_EQ(LRActionError(AXLookupError(AXFailure{axError::cannotComplete})).text(),
              "Accessibility failure -25204 (kAXErrorCannotComplete)");
    EXPECT_TRUE(LRActionError::unfocused().isFocusError());
    EXPECT_FALSE(LRActionError(AXControlError::notFound).isFocusError());
}

TEST(LRActionValues, CompareByEveryField) {
    const OffsetValueAction base{LRSlider::exposure, 0.1, forward, {}};
    EXPECT_EQ(LRAction(base), LRAction(OffsetValueAction{LRSlider::exposure, 0.1, forward, {}}));
    EXPECT_NE(LRAction(base), LRAction(OffsetValueAction{LRSlider::exposure, 0.1, backward, {}}));
    EXPECT_NE(LRAction(base),
              LRAction(OffsetValueAction{LRSlider::exposure, 0.1, forward, SmallerChange::x0_50}));
    EXPECT_NE(LRAction(PressAction{LRCheckbox::constrainCrop}),
              LRAction(PressAction{LRButton::autoStraighten}));
    EXPECT_NE(LRAction(PluginCommandAction{LRDevelopPreset::preset1, {{"a", "b"}}}),
              LRAction(PluginCommandAction{LRDevelopPreset::preset1, {{"a", std::nullopt}}}));
    EXPECT_EQ(rawValue(forward), "forward");
    EXPECT_EQ(rawValue(backward), "backward");
    EXPECT_EQ(rawValue(SliderChangeFactor{LargerChange::x10_0}), 10.0);
    EXPECT_EQ(changeText(SliderChangeFactor{SmallerChange::x0_50}), "0.5");
}

}  // namespace
}  // namespace velora
