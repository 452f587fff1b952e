#include <gtest/gtest.h>

#include "catalogue/decimal_text.hpp"
#include "catalogue/slider_change_preferences.hpp"

namespace velora {
namespace {

TEST(SliderChange, FactorsAndDefaults) {
    EXPECT_EQ(rawValue(SmallerChange::x0_25), 0.25);
    EXPECT_EQ(rawValue(SmallerChange::x0_50), 0.5);
    EXPECT_EQ(rawValue(SmallerChange::x0_75), 0.75);
    EXPECT_EQ(rawValue(LargerChange::x1_5), 1.5);
    EXPECT_EQ(rawValue(LargerChange::x8_5), 8.5);
    EXPECT_EQ(rawValue(LargerChange::x10_0), 10.0);
    EXPECT_EQ(allCases<LargerChange>().size(), 18u);
    EXPECT_EQ(defaultChange<SmallerChange>, SmallerChange::x0_50);
    EXPECT_EQ(defaultChange<LargerChange>, LargerChange::x2_0);
}

TEST(SliderChange, OnlyExactFactorsMakeACase) {
    EXPECT_EQ(fromRawValue<LargerChange>(2.0), LargerChange::x2_0);
    EXPECT_EQ(fromRawValue<SmallerChange>(0.75), SmallerChange::x0_75);
    for (const double other : {1.0, 0.3, 2.25, 0.0, 10.5, 2.0000000000000004}) {
        EXPECT_EQ(fromRawValue<LargerChange>(other), std::nullopt) << other;
        EXPECT_EQ(fromRawValue<SmallerChange>(other), std::nullopt) << other;
    }
}

TEST(DecimalText, ShortestRoundTripWithAFraction) {
    const std::vector<std::pair<double, const char*>> cases{{0.25, "0.25"},
                                                            {0.5, "0.5"},
                                                            {2.0, "2.0"},
                                                            {10.0, "10.0"},
                                                            {100.0, "100.0"},
                                                            {0.1, "0.1"},
                                                            {1.0 / 3.0, "0.3333333333333333"},
                                                            {-3.0, "-3.0"},
                                                            {1e-05, "0.00001"},
                                                            {1e21, "1000000000000000000000.0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(decimalText(value), text) << value;
    EXPECT_EQ(changeText(LargerChange::x10_0), "10.0");
    EXPECT_EQ(changeText(SmallerChange::x0_50), "0.5");
}

TEST(SliderStep, PersonalStepOnlyWhenPersonalizedChangesAreOn) {
    const LRSliderConfiguration ownStep{0.25, std::nullopt, std::nullopt};
    LRSliderChangePreferences preferences;
    EXPECT_EQ(sliderStep(LRSlider::exposure, ownStep, preferences), 0.1);
    EXPECT_EQ(sliderStep(LRSlider::maskAmount, LRSliderConfiguration{}, preferences), 10.0);

    preferences.shouldEnablePersonalizedChanges = true;
    EXPECT_EQ(sliderStep(LRSlider::exposure, ownStep, preferences), 0.25);
    EXPECT_EQ(sliderStep(LRSlider::exposure, LRSliderConfiguration{}, preferences), 0.1);
}

TEST(SliderStep, FactorsFollowThePersonalizedSwitchButKeysDoNot) {
    LRSliderChangePreferences preferences{false,
                                          {SmallerChange::x0_25, ChangeModifierKey::shift},
                                          {LargerChange::x5_0, ChangeModifierKey::option}};
    EXPECT_EQ(effectiveSmallerChange(preferences), SmallerChange::x0_50);
    EXPECT_EQ(effectiveLargerChange(preferences), LargerChange::x2_0);

    preferences.shouldEnablePersonalizedChanges = true;
    EXPECT_EQ(effectiveSmallerChange(preferences), SmallerChange::x0_25);
    EXPECT_EQ(effectiveLargerChange(preferences), LargerChange::x5_0);
}

TEST(VariantShortcut, AddsTheKeyToTheReducedFlags) {
    const Shortcut base(14, ModifierFlag::command | ModifierFlag::capsLock | 0x100);
    EXPECT_EQ(variantShortcut(base, ChangeModifierKey::none), std::nullopt);
    EXPECT_EQ(variantShortcut(base, ChangeModifierKey::shift),
              Shortcut(14, ModifierFlag::command | ModifierFlag::shift));
    EXPECT_EQ(variantShortcut(base, ChangeModifierKey::option),
              Shortcut(14, ModifierFlag::command | ModifierFlag::option));
    EXPECT_EQ(variantShortcut(base, ChangeModifierKey::control),
              Shortcut(14, ModifierFlag::command | ModifierFlag::control));
    // A key already held by the base shortcut gives the reduced base shortcut itself.
    EXPECT_EQ(variantShortcut(base, ChangeModifierKey::command),
              Shortcut(14, ModifierFlag::command));
}

}  // namespace
}  // namespace velora
