#pragma once

// Thread-safety: constant data; any thread.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue/slider.hpp"

namespace velora {

// A section of a slider box: an optional title over its sliders.
struct SliderSection final {
    std::optional<std::string_view> title;
    std::vector<LRSlider> sliders;
};

// One box of the Sliders tab.
struct SliderBox final {
    std::vector<SliderSection> sections;
};

// The eight slider boxes, "Basic" to "Calibration": 84 of the 85 sliders; the incremental
// temperature is edited inside the temperature row.
[[nodiscard]] std::span<const SliderBox> sliderLayout();

}  // namespace velora
