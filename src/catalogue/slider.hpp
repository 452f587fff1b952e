#pragma once

// Thread-safety: constant catalogue data; any thread.

#include <span>
#include <string_view>

#include "catalogue/actionable.hpp"
#include "catalogue/enum_cases.hpp"
#include "catalogue/panel_location.hpp"
#include "catalogue/slider_configuration.hpp"

namespace velora {

// The develop sliders that can be bound, in declaration order. The raw value of every case
// is its name. Titles repeat ("Amount", "Detail", ...); the raw value is the identity.
enum class LRSlider {
    temperature,
    incrementalTemperature,
    tint,
    exposure,
    contrast,
    highlights,
    shadows,
    whites,
    blacks,
    texture,
    clarity,
    dehaze,
    vibrance,
    saturation,
    cropAngle,
    presetAmount,
    profileAmount,
    maskAmount,
    parametricHighlights,
    parametricLights,
    parametricDarks,
    parametricShadows,
    hueRed,
    hueOrange,
    hueYellow,
    hueGreen,
    hueAqua,
    hueBlue,
    huePurple,
    hueMagenta,
    saturationRed,
    saturationOrange,
    saturationYellow,
    saturationGreen,
    saturationAqua,
    saturationBlue,
    saturationPurple,
    saturationMagenta,
    luminanceRed,
    luminanceOrange,
    luminanceYellow,
    luminanceGreen,
    luminanceAqua,
    luminanceBlue,
    luminancePurple,
    luminanceMagenta,
    luminanceSmoothing,
    luminanceNoiseReductionDetail,
    luminanceNoiseReductionContrast,
    colorNoiseReduction,
    colorNoiseReductionDetail,
    colorNoiseReductionSmoothness,
    sharpness,
    sharpenRadius,
    sharpenDetail,
    sharpenEdgeMasking,
    perspectiveVertical,
    perspectiveHorizontal,
    perspectiveRotate,
    perspectiveAspect,
    perspectiveScale,
    perspectiveX,
    perspectiveY,
    distortion,
    vignetting,
    lensManualDistortionAmount,
    purpleFringeAmount,
    greenFringeAmount,
    vignetteAmount,
    vignetteMidpoint,
    postCropVignetteAmount,
    postCropVignetteMidpoint,
    postCropVignetteRoundness,
    postCropVignetteFeather,
    postCropVignetteHighlightContrast,
    grainAmount,
    grainSize,
    grainFrequency,
    shadowTint,
    redHue,
    redSaturation,
    greenHue,
    greenSaturation,
    blueHue,
    blueSaturation
};

template <>
struct EnumCases<LRSlider> {
    static constexpr auto all = sequentialCases<LRSlider, 85>();
};

[[nodiscard]] std::string_view rawValue(LRSlider slider);
[[nodiscard]] std::string_view title(LRSlider slider);
// The step of one change when the user has set none of their own.
[[nodiscard]] double defaultStep(LRSlider slider);
// Where Lightroom shows the slider, tried in order.
[[nodiscard]] std::span<const LRPanelLocation> locations(LRSlider slider);

template <>
struct ActionableTraits<LRSlider> {
    using Configuration = LRSliderConfiguration;
    static constexpr std::string_view kindName = "LRSlider";
    static constexpr std::string_view storageKeyPrefix = "Slider - ";
};

}  // namespace velora
