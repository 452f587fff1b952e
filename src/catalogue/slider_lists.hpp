#pragma once

// Thread-safety: constant catalogue data; any thread.

#include <array>

#include "catalogue/slider.hpp"

namespace velora {

// The "Basic" section of the sliders tab; also the sliders that work in the Library module.
inline constexpr std::array<LRSlider, 13> basicDevelopSliders{
    LRSlider::temperature, LRSlider::tint,    LRSlider::exposure, LRSlider::contrast,
    LRSlider::highlights,  LRSlider::shadows, LRSlider::whites,   LRSlider::blacks,
    LRSlider::texture,     LRSlider::clarity, LRSlider::dehaze,   LRSlider::vibrance,
    LRSlider::saturation,
};

// The untitled section below "Basic".
inline constexpr std::array<LRSlider, 4> otherBasicSliders{
    LRSlider::cropAngle,
    LRSlider::presetAmount,
    LRSlider::profileAmount,
    LRSlider::maskAmount,
};

// The sliders that act on the selected mask through the plug-in (not vibrance).
inline constexpr std::array<LRSlider, 12> maskSliders{
    LRSlider::temperature, LRSlider::tint,    LRSlider::exposure, LRSlider::contrast,
    LRSlider::highlights,  LRSlider::shadows, LRSlider::whites,   LRSlider::blacks,
    LRSlider::texture,     LRSlider::clarity, LRSlider::dehaze,   LRSlider::saturation,
};

// The "Transform" section and the transform handling of slider changes.
inline constexpr std::array<LRSlider, 7> transformSliders{
    LRSlider::perspectiveVertical, LRSlider::perspectiveHorizontal, LRSlider::perspectiveRotate,
    LRSlider::perspectiveAspect,   LRSlider::perspectiveScale,      LRSlider::perspectiveX,
    LRSlider::perspectiveY,
};

}  // namespace velora
