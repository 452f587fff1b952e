#include "catalogue/slider.hpp"

#include <array>

#include "catalogue/static_list.hpp"

namespace velora {
namespace {

using P = LRPanelLocation::Position;

struct SliderRow final {
    LRSlider slider;
    std::string_view rawValue;
    std::string_view title;
    double defaultStep;
    StaticList<LRPanelLocation, 2> locations;
};

// Most sliders sit in the right panel's scroll area; the crop angle and the profile amount
// are looked for outside it first, the preset amount only in the left panel.
// clang-format off
constexpr std::array<SliderRow, 85> rows{{
    {LRSlider::temperature, "temperature", "Temperature", 100.0, {{P::right, true, "Temperature"}}},
    {LRSlider::incrementalTemperature, "incrementalTemperature", "Temperature", 2.0, {{P::right, true, "IncrementalTemperature"}}},
    {LRSlider::tint, "tint", "Tint", 3.0, {{P::right, true, "Tint"}, {P::right, true, "IncrementalTint"}}},
    {LRSlider::exposure, "exposure", "Exposure", 0.1, {{P::right, true, "Exposure2012"}}},
    {LRSlider::contrast, "contrast", "Contrast", 10.0, {{P::right, true, "Contrast2012"}}},
    {LRSlider::highlights, "highlights", "Highlights", 10.0, {{P::right, true, "Highlights2012"}}},
    {LRSlider::shadows, "shadows", "Shadows", 10.0, {{P::right, true, "Shadows2012"}}},
    {LRSlider::whites, "whites", "Whites", 10.0, {{P::right, true, "Whites2012"}}},
    {LRSlider::blacks, "blacks", "Blacks", 10.0, {{P::right, true, "Blacks2012"}}},
    {LRSlider::texture, "texture", "Texture", 10.0, {{P::right, true, "Texture"}}},
    {LRSlider::clarity, "clarity", "Clarity", 10.0, {{P::right, true, "Clarity2012"}}},
    {LRSlider::dehaze, "dehaze", "Dehaze", 10.0, {{P::right, true, "Dehaze"}}},
    {LRSlider::vibrance, "vibrance", "Vibrance", 10.0, {{P::right, true, "Vibrance"}}},
    {LRSlider::saturation, "saturation", "Saturation", 10.0, {{P::right, true, "Saturation"}}},
    {LRSlider::cropAngle, "cropAngle", "Crop Angle (w/ Crop Tool Open)", 0.5, {{P::right, false, "Angle"}, {P::right, true, "Angle"}}},
    {LRSlider::presetAmount, "presetAmount", "Preset Amount", 10.0, {{P::left, false, "Preset.Amount"}}},
    {LRSlider::profileAmount, "profileAmount", "Profile Amount", 10.0, {{P::right, false, "Look.Amount"}, {P::right, true, "Look.Amount"}}},
    {LRSlider::maskAmount, "maskAmount", "Mask Amount", 10.0, {{P::right, true, "Amount"}}},
    {LRSlider::parametricHighlights, "parametricHighlights", "Highlights", 10.0, {{P::right, true, "ParametricHighlights"}}},
    {LRSlider::parametricLights, "parametricLights", "Lights", 10.0, {{P::right, true, "ParametricLights"}}},
    {LRSlider::parametricDarks, "parametricDarks", "Darks", 10.0, {{P::right, true, "ParametricDarks"}}},
    {LRSlider::parametricShadows, "parametricShadows", "Shadows", 10.0, {{P::right, true, "ParametricShadows"}}},
    {LRSlider::hueRed, "hueRed", "Red", 10.0, {{P::right, true, "HueAdjustmentRed"}}},
    {LRSlider::hueOrange, "hueOrange", "Orange", 10.0, {{P::right, true, "HueAdjustmentOrange"}}},
    {LRSlider::hueYellow, "hueYellow", "Yellow", 10.0, {{P::right, true, "HueAdjustmentYellow"}}},
    {LRSlider::hueGreen, "hueGreen", "Green", 10.0, {{P::right, true, "HueAdjustmentGreen"}}},
    {LRSlider::hueAqua, "hueAqua", "Aqua", 10.0, {{P::right, true, "HueAdjustmentAqua"}}},
    {LRSlider::hueBlue, "hueBlue", "Blue", 10.0, {{P::right, true, "HueAdjustmentBlue"}}},
    {LRSlider::huePurple, "huePurple", "Purple", 10.0, {{P::right, true, "HueAdjustmentPurple"}}},
    {LRSlider::hueMagenta, "hueMagenta", "Magenta", 10.0, {{P::right, true, "HueAdjustmentMagenta"}}},
    {LRSlider::saturationRed, "saturationRed", "Red", 10.0, {{P::right, true, "SaturationAdjustmentRed"}}},
    {LRSlider::saturationOrange, "saturationOrange", "Orange", 10.0, {{P::right, true, "SaturationAdjustmentOrange"}}},
    {LRSlider::saturationYellow, "saturationYellow", "Yellow", 10.0, {{P::right, true, "SaturationAdjustmentYellow"}}},
    {LRSlider::saturationGreen, "saturationGreen", "Green", 10.0, {{P::right, true, "SaturationAdjustmentGreen"}}},
    {LRSlider::saturationAqua, "saturationAqua", "Aqua", 10.0, {{P::right, true, "SaturationAdjustmentAqua"}}},
    {LRSlider::saturationBlue, "saturationBlue", "Blue", 10.0, {{P::right, true, "SaturationAdjustmentBlue"}}},
    {LRSlider::saturationPurple, "saturationPurple", "Purple", 10.0, {{P::right, true, "SaturationAdjustmentPurple"}}},
    {LRSlider::saturationMagenta, "saturationMagenta", "Magenta", 10.0, {{P::right, true, "SaturationAdjustmentMagenta"}}},
    {LRSlider::luminanceRed, "luminanceRed", "Red", 10.0, {{P::right, true, "LuminanceAdjustmentRed"}}},
    {LRSlider::luminanceOrange, "luminanceOrange", "Orange", 10.0, {{P::right, true, "LuminanceAdjustmentOrange"}}},
    {LRSlider::luminanceYellow, "luminanceYellow", "Yellow", 10.0, {{P::right, true, "LuminanceAdjustmentYellow"}}},
    {LRSlider::luminanceGreen, "luminanceGreen", "Green", 10.0, {{P::right, true, "LuminanceAdjustmentGreen"}}},
    {LRSlider::luminanceAqua, "luminanceAqua", "Aqua", 10.0, {{P::right, true, "LuminanceAdjustmentAqua"}}},
    {LRSlider::luminanceBlue, "luminanceBlue", "Blue", 10.0, {{P::right, true, "LuminanceAdjustmentBlue"}}},
    {LRSlider::luminancePurple, "luminancePurple", "Purple", 10.0, {{P::right, true, "LuminanceAdjustmentPurple"}}},
    {LRSlider::luminanceMagenta, "luminanceMagenta", "Magenta", 10.0, {{P::right, true, "LuminanceAdjustmentMagenta"}}},
    {LRSlider::luminanceSmoothing, "luminanceSmoothing", "Luminance", 10.0, {{P::right, true, "LuminanceSmoothing"}}},
    {LRSlider::luminanceNoiseReductionDetail, "luminanceNoiseReductionDetail", "Detail", 10.0, {{P::right, true, "LuminanceNoiseReductionDetail"}}},
    {LRSlider::luminanceNoiseReductionContrast, "luminanceNoiseReductionContrast", "Contrast", 10.0, {{P::right, true, "LuminanceNoiseReductionContrast"}}},
    {LRSlider::colorNoiseReduction, "colorNoiseReduction", "Color", 10.0, {{P::right, true, "ColorNoiseReduction"}}},
    {LRSlider::colorNoiseReductionDetail, "colorNoiseReductionDetail", "Detail", 10.0, {{P::right, true, "ColorNoiseReductionDetail"}}},
    {LRSlider::colorNoiseReductionSmoothness, "colorNoiseReductionSmoothness", "Smoothness", 10.0, {{P::right, true, "ColorNoiseReductionSmoothness"}}},
    {LRSlider::sharpness, "sharpness", "Amount", 10.0, {{P::right, true, "Sharpness"}}},
    {LRSlider::sharpenRadius, "sharpenRadius", "Radius", 0.5, {{P::right, true, "SharpenRadius"}}},
    {LRSlider::sharpenDetail, "sharpenDetail", "Detail", 10.0, {{P::right, true, "SharpenDetail"}}},
    {LRSlider::sharpenEdgeMasking, "sharpenEdgeMasking", "Masking", 10.0, {{P::right, true, "SharpenEdgeMasking"}}},
    {LRSlider::perspectiveVertical, "perspectiveVertical", "Vertical", 10.0, {{P::right, true, "PerspectiveVertical"}}},
    {LRSlider::perspectiveHorizontal, "perspectiveHorizontal", "Horizontal", 10.0, {{P::right, true, "PerspectiveHorizontal"}}},
    {LRSlider::perspectiveRotate, "perspectiveRotate", "Rotate", 1.0, {{P::right, true, "PerspectiveRotate"}}},
    {LRSlider::perspectiveAspect, "perspectiveAspect", "Aspect", 10.0, {{P::right, true, "PerspectiveAspect"}}},
    {LRSlider::perspectiveScale, "perspectiveScale", "Scale", 5.0, {{P::right, true, "PerspectiveScale"}}},
    {LRSlider::perspectiveX, "perspectiveX", "X Offset", 10.0, {{P::right, true, "PerspectiveX"}}},
    {LRSlider::perspectiveY, "perspectiveY", "Y Offset", 10.0, {{P::right, true, "PerspectiveY"}}},
    {LRSlider::distortion, "distortion", "Distortion Amount", 10.0, {{P::right, true, "Distortion"}}},
    {LRSlider::vignetting, "vignetting", "Vignetting Amount", 10.0, {{P::right, true, "Vignetting"}}},
    {LRSlider::lensManualDistortionAmount, "lensManualDistortionAmount", "Distortion Amount", 10.0, {{P::right, true, "LensManualDistortionAmount"}}},
    {LRSlider::purpleFringeAmount, "purpleFringeAmount", "Purple Fringe Amount", 5.0, {{P::right, true, "DefringePurpleAmount"}}},
    {LRSlider::greenFringeAmount, "greenFringeAmount", "Green Fringe Amount", 5.0, {{P::right, true, "DefringeGreenAmount"}}},
    {LRSlider::vignetteAmount, "vignetteAmount", "Vignetting Amount", 10.0, {{P::right, true, "VignetteAmount"}}},
    {LRSlider::vignetteMidpoint, "vignetteMidpoint", "Vignetting Midpoint", 10.0, {{P::right, true, "VignetteMidpoint"}}},
    {LRSlider::postCropVignetteAmount, "postCropVignetteAmount", "Amount", 10.0, {{P::right, true, "PostCropVignetteAmount"}}},
    {LRSlider::postCropVignetteMidpoint, "postCropVignetteMidpoint", "Midpoint", 10.0, {{P::right, true, "PostCropVignetteMidpoint"}}},
    {LRSlider::postCropVignetteRoundness, "postCropVignetteRoundness", "Roundness", 10.0, {{P::right, true, "PostCropVignetteRoundness"}}},
    {LRSlider::postCropVignetteFeather, "postCropVignetteFeather", "Feather", 10.0, {{P::right, true, "PostCropVignetteFeather"}}},
    {LRSlider::postCropVignetteHighlightContrast, "postCropVignetteHighlightContrast", "Highlights", 10.0, {{P::right, true, "PostCropVignetteHighlightContrast"}}},
    {LRSlider::grainAmount, "grainAmount", "Amount", 10.0, {{P::right, true, "GrainAmount"}}},
    {LRSlider::grainSize, "grainSize", "Size", 10.0, {{P::right, true, "GrainSize"}}},
    {LRSlider::grainFrequency, "grainFrequency", "Roughness", 10.0, {{P::right, true, "GrainFrequency"}}},
    {LRSlider::shadowTint, "shadowTint", "Shadows - Tint", 10.0, {{P::right, true, "ShadowTint"}}},
    {LRSlider::redHue, "redHue", "Red Primary - Hue", 10.0, {{P::right, true, "RedHue"}}},
    {LRSlider::redSaturation, "redSaturation", "Red Primary - Saturation", 10.0, {{P::right, true, "RedSaturation"}}},
    {LRSlider::greenHue, "greenHue", "Green Primary - Hue", 10.0, {{P::right, true, "GreenHue"}}},
    {LRSlider::greenSaturation, "greenSaturation", "Green Primary - Saturation", 10.0, {{P::right, true, "GreenSaturation"}}},
    {LRSlider::blueHue, "blueHue", "Blue Primary - Hue", 10.0, {{P::right, true, "BlueHue"}}},
    {LRSlider::blueSaturation, "blueSaturation", "Blue Primary - Saturation", 10.0, {{P::right, true, "BlueSaturation"}}},
}};
// clang-format on

constexpr bool rowsInDeclarationOrder() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (caseIndex(rows[i].slider) != i) return false;
    }
    return rows.size() == allCases<LRSlider>().size();
}
static_assert(rowsInDeclarationOrder());

const SliderRow& row(LRSlider slider) {
    return rows[caseIndex(slider)];
}

}  // namespace

std::string_view rawValue(LRSlider slider) {
    return row(slider).rawValue;
}

std::string_view title(LRSlider slider) {
    return row(slider).title;
}

double defaultStep(LRSlider slider) {
    return row(slider).defaultStep;
}

std::span<const LRPanelLocation> locations(LRSlider slider) {
    return row(slider).locations.span();
}

}  // namespace velora
