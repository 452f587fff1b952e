#include "ui/slider_layout.hpp"

namespace velora {
namespace {

using S = LRSlider;

std::vector<SliderBox> makeLayout() {
    return {
        {{{"Basic",
           {S::temperature, S::tint, S::exposure, S::contrast, S::highlights, S::shadows, S::whites,
            S::blacks, S::texture, S::clarity, S::dehaze, S::vibrance, S::saturation}},
          {std::nullopt, {S::cropAngle, S::presetAmount, S::profileAmount, S::maskAmount}}}},
        {{{"Tone Curves",
           {S::parametricHighlights, S::parametricLights, S::parametricDarks,
            S::parametricShadows}}}},
        {{{"Hue",
           {S::hueRed, S::hueOrange, S::hueYellow, S::hueGreen, S::hueAqua, S::hueBlue,
            S::huePurple, S::hueMagenta}},
          {"Saturation",
           {S::saturationRed, S::saturationOrange, S::saturationYellow, S::saturationGreen,
            S::saturationAqua, S::saturationBlue, S::saturationPurple, S::saturationMagenta}},
          {"Luminance",
           {S::luminanceRed, S::luminanceOrange, S::luminanceYellow, S::luminanceGreen,
            S::luminanceAqua, S::luminanceBlue, S::luminancePurple, S::luminanceMagenta}}}},
        {{{"Lens Corrections Profile", {S::distortion, S::vignetting}},
          {"Lens Corrections Manual",
           {S::lensManualDistortionAmount, S::purpleFringeAmount, S::greenFringeAmount,
            S::vignetteAmount, S::vignetteMidpoint}}}},
        {{{"Post-Crop Vignetting",
           {S::postCropVignetteAmount, S::postCropVignetteMidpoint, S::postCropVignetteRoundness,
            S::postCropVignetteFeather, S::postCropVignetteHighlightContrast}},
          {"Grain", {S::grainAmount, S::grainSize, S::grainFrequency}}}},
        {{{"Sharpening", {S::sharpness, S::sharpenRadius, S::sharpenDetail, S::sharpenEdgeMasking}},
          {"Noise Reduction",
           {S::luminanceSmoothing, S::luminanceNoiseReductionDetail,
            S::luminanceNoiseReductionContrast, S::colorNoiseReduction,
            S::colorNoiseReductionDetail, S::colorNoiseReductionSmoothness}}}},
        {{{"Transform",
           {S::perspectiveVertical, S::perspectiveHorizontal, S::perspectiveRotate,
            S::perspectiveAspect, S::perspectiveScale, S::perspectiveX, S::perspectiveY}}}},
        {{{"Calibration",
           {S::shadowTint, S::redHue, S::redSaturation, S::greenHue, S::greenSaturation, S::blueHue,
            S::blueSaturation}}}},
    };
}

}  // namespace

std::span<const SliderBox> sliderLayout() {
    static const std::vector<SliderBox> layout = makeLayout();
    return layout;
}

}  // namespace velora
