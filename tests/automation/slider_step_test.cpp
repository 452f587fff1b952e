#include "automation/slider_step.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "automation/panel_lookup.hpp"

namespace velora {
namespace {

using Direction = OffsetValueAction::Direction;

TEST(SliderStep, DeltaIsTheAmountLessTheRemaindersSizeAndAtLeastTheQuantum) {
    struct Case {
        double quantum, step, factor, delta;
    };
    const std::vector<Case> cases{
        {1, 5, 0.75, 3.5},  // remainder -0.25: the size is taken off
        {1, 3, 0.5, 1},     // 1.5 rounds to 2 (ties to even), 1 is the quantum itself
        {1, 10, 0.25, 2},   // 2.5 rounds to 2
        {1, 3, 1.5, 4},     // 4.5 rounds to 4
        {0.01, 0.5, 0.25, 0.12},
        {0.01, 0.1, 1, 0.1},
        {0.02, 2, 1, 2},
        {1, 0.2, 1, 1},  // below the quantum
        {1, 1, 1, 1},
        {1, 100, 10, 1000},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(sliderDelta(c.step * c.factor, c.quantum), c.delta, 1e-12)
            << c.quantum << " " << c.step << " x " << c.factor;
    }
}

TEST(SliderStep, Quanta) {
    for (const auto slider :
         {LRSlider::exposure, LRSlider::cropAngle, LRSlider::sharpenRadius,
          LRSlider::perspectiveRotate, LRSlider::perspectiveX, LRSlider::perspectiveY}) {
        EXPECT_EQ(roundingQuantum(slider), 0.01) << rawValue(slider);
    }
    EXPECT_EQ(roundingQuantum(LRSlider::temperature), 0.02);
    EXPECT_EQ(roundingQuantum(LRSlider::incrementalTemperature), 1.0);
    EXPECT_EQ(roundingQuantum(LRSlider::perspectiveVertical), 1.0);
}

TEST(SliderStep, MovedValueIsClamped) {
    EXPECT_EQ(movedValue(0, 5, Direction::forward, -100, 100), 5);
    EXPECT_EQ(movedValue(0, 5, Direction::backward, -100, 100), -5);
    EXPECT_EQ(movedValue(100, 5, Direction::forward, -100, 100), 100);
    EXPECT_EQ(movedValue(-100, 5, Direction::backward, -100, 100), -100);
    EXPECT_EQ(movedValue(98, 5, Direction::forward, -100, 100), 100);
    // A value outside the limits is brought back in either direction.
    EXPECT_EQ(movedValue(150, 5, Direction::backward, -100, 100), 100);
}

TEST(SliderStep, AMoveOrValueThatIsNotFiniteGivesNone) {
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(movedValue(0, sliderDelta(1e308 * 10, 1), Direction::forward, -100, 100),
              std::nullopt);
    EXPECT_EQ(movedValue(0, infinity, Direction::forward, -100, 100), std::nullopt);
    EXPECT_EQ(movedValue(0, infinity, Direction::backward, -100, 100), std::nullopt);
    EXPECT_EQ(movedValue(nan, 5, Direction::forward, -100, 100), std::nullopt);
    // Limits that are not finite are no limits; a finite result is still written.
    EXPECT_EQ(movedValue(0, 5, Direction::forward, -infinity, infinity), 5);
    EXPECT_EQ(movedValue(1e308, 1e308, Direction::forward, -100, 100), 100);
}

TEST(SliderStep, TemperatureStepDependsOnWhereTheSliderWasFound) {
    const LRPanelLocation own{LRPanelLocation::Position::right, true, "Temperature"};
    const OffsetValueAction temperature{LRSlider::temperature, 100, Direction::forward, {}};
    EXPECT_EQ(effectiveStep(temperature, own, 7), 2);
    EXPECT_EQ(effectiveStep(temperature, incrementalTemperatureLocation, 7), 7);
    const OffsetValueAction tint{LRSlider::tint, 3, Direction::forward, {}};
    EXPECT_EQ(effectiveStep(tint, incrementalTemperatureLocation, 7), 3);
}

TEST(SliderStep, QueryItemsOfASliderChange) {
    using Items = std::vector<PluginQueryItem>;
    EXPECT_EQ(sliderChangeQueryItems({LRSlider::exposure, 10, Direction::backward, {}}, 2),
              (Items{{"name", "Exposure"}, {"amount", "10.0"}, {"direction", "backward"}}));
    EXPECT_EQ(sliderChangeQueryItems(
                  {LRSlider::exposure, 0.1, Direction::forward, SmallerChange::x0_25}, 2),
              (Items{{"name", "Exposure"},
                     {"amount", "0.1"},
                     {"direction", "forward"},
                     {"change", "0.25"}}));
    EXPECT_EQ(sliderChangeQueryItems(
                  {LRSlider::temperature, 100, Direction::forward, LargerChange::x10_0}, 2),
              (Items{{"name", "Temperature"},
                     {"amount", "100.0"},
                     {"direction", "forward"},
                     {"change", "10.0"},
                     {"alternate_amount", "2.0"}}));
    // Only temperature carries the incremental step.
    EXPECT_EQ(
        sliderChangeQueryItems({LRSlider::incrementalTemperature, 2, Direction::forward, {}}, 2)
            .size(),
        3U);
}

}  // namespace
}  // namespace velora
