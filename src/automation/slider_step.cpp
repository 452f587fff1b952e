/*
 * Works out how far one slider change moves and what goes to the plug-in for it. A caller takes
 * the slider's quantum from roundingQuantum, turns the raw amount into a move with sliderDelta,
 * applies it with movedValue, and uses effectiveStep and sliderChangeQueryItems for temperature's
 * two scales. The functions share no state.
 */
#include "automation/slider_step.hpp"

#include <algorithm>
#include <cmath>

#include "automation/panel_lookup.hpp"
#include "catalogue/decimal_text.hpp"

namespace velora {

double roundingQuantum(LRSlider slider) {
    switch (slider) {
        case LRSlider::exposure:
        case LRSlider::cropAngle:
        case LRSlider::sharpenRadius:
        case LRSlider::perspectiveRotate:
        case LRSlider::perspectiveX:
        case LRSlider::perspectiveY:
            return 0.01;
        case LRSlider::temperature:
            return 0.02;
        default:
            return 1.0;
    }
}

// Examples with quantum 1: raw 2.4 has remainder 0.4, so the move is 2.0. Raw 0.5 rounds its
// quotient to 0 (ties to even), leaves remainder 0.5 and a move of 0, which is raised to 1.
double sliderDelta(double raw, double quantum) {
    const double delta = raw - std::abs(std::remainder(raw, quantum));
    return delta <= quantum ? quantum : delta;
}

std::optional<double> movedValue(double current, double delta,
                                 OffsetValueAction::Direction direction, double minimum,
                                 double maximum) {
    if (!std::isfinite(delta)) return std::nullopt;
    const double moved =
        direction == OffsetValueAction::Direction::forward ? current + delta : current - delta;
    const double value = std::max(std::min(moved, maximum), minimum);
    // Also catches a NaN current value, which std::min and std::max both pass through unchanged.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

double effectiveStep(const OffsetValueAction& action, const LRPanelLocation& foundAt,
                     double incrementalStep) {
    // Every other slider returns here, so only temperature reaches the location check.
    if (action.actionable != LRSlider::temperature) return action.value;
    if (foundAt == incrementalTemperatureLocation) return incrementalStep;
    // A temperature step of 100 on a Kelvin slider moves it by 100 / 50 = 2.
    return action.value / temperatureDivisor;
}

std::vector<PluginQueryItem> sliderChangeQueryItems(const OffsetValueAction& action,
                                                    double incrementalStep) {
    // The amount is the action's own step, not effectiveStep's. For temperature, the incremental
    // step goes separately as alternate_amount.
    std::vector<PluginQueryItem> items{
        {"name", std::string(title(action.actionable))},
        {"amount", decimalText(action.value)},
        {"direction", std::string(rawValue(action.direction))},
    };
    if (action.change) items.push_back({"change", changeText(*action.change)});
    if (action.actionable == LRSlider::temperature) {
        items.push_back({"alternate_amount", decimalText(incrementalStep)});
    }
    return items;
}

}  // namespace velora
