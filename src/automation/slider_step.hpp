#pragma once

// Thread-safety: pure functions and constants; any thread.
//
// The arithmetic of one slider change through the Accessibility route.

#include <optional>
#include <vector>

#include "automation/lr_action.hpp"
#include "catalogue/panel_location.hpp"
#include "catalogue/plugin_query_item.hpp"
#include "catalogue/slider.hpp"

namespace velora {

// Lightroom's Kelvin scale moves 50 times as far as the step the user sets for temperature.
inline constexpr double temperatureDivisor = 50;

// The grid a slider's change is rounded to: 0.01 for the fine sliders, 0.02 for
// temperature, 1 for the rest.
[[nodiscard]] double roundingQuantum(LRSlider slider);

// The size of the move for a raw amount (step x factor) on a slider with quantum q:
// raw - |remainder(raw, q)|, the remainder taken with the quotient rounded to the nearest
// integer (ties to even), and never less than q itself.
[[nodiscard]] double sliderDelta(double raw, double quantum);

// The new value: current moved by delta in the direction, then held within [minimum, maximum].
// None when the move is not a finite number or the value would not be one: a step so large
// that step x factor overflows makes the delta NaN, which would pass the clamp and stick in
// the slider, and an infinite delta would slam it to a limit.
[[nodiscard]] std::optional<double> movedValue(double current, double delta,
                                               OffsetValueAction::Direction direction,
                                               double minimum, double maximum);

// The step of one change. Temperature found at Lightroom's incremental temperature slider
// moves by that slider's own step (`incrementalStep`); elsewhere by the action's step over
// the divisor. Every other slider moves by the action's step.
[[nodiscard]] double effectiveStep(const OffsetValueAction& action, const LRPanelLocation& foundAt,
                                   double incrementalStep);

// The query items of a slider change sent to the plug-in: name (the slider's title),
// amount, direction, the change factor when there is one, and for temperature the
// incremental temperature step as alternate_amount.
[[nodiscard]] std::vector<PluginQueryItem> sliderChangeQueryItems(const OffsetValueAction& action,
                                                                  double incrementalStep);

}  // namespace velora
