#include "mapping/legacy_identifiers.hpp"

#include <array>

namespace velora {
namespace {

// Every occurrence of `from` replaced by `to`.
std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The older form could not keep "." in its keys and wrote "_dot" instead.
std::string withoutDots(std::string_view identifier) {
    return replacedAll(std::string(identifier), ".", "_dot");
}

constexpr std::array<LegacyIdentifier<LRButton>, 1> buttons{{
    {"Button#rightPanel#scrollPanel#Automatically straighten the photo.~rightPanel#Automatically "
     "straighten the photo.",
     LRButton::autoStraighten},
}};

constexpr std::array<LegacyIdentifier<LRCheckbox>, 2> checkboxes{{
    {"CheckBox#Remove Chromatic Aberration", LRCheckbox::removeChromaticAberration},
    {"CheckBox#Enable Profile Corrections", LRCheckbox::profileCorrections},
}};

constexpr std::array<LegacyIdentifier<LRKey>, 1> keys{{
    {"Key#↩", LRKey::returnKey},
}};

// incrementalTemperature, maskAmount, purpleFringeAmount and greenFringeAmount came later.
constexpr std::array<LegacyIdentifier<LRSlider>, 81> sliders{{
    {"rightPanel#scrollPanel#Temperature", LRSlider::temperature},
    {"rightPanel#scrollPanel#Tint", LRSlider::tint},
    {"rightPanel#scrollPanel#Exposure2012", LRSlider::exposure},
    {"rightPanel#scrollPanel#Contrast2012", LRSlider::contrast},
    {"rightPanel#scrollPanel#Highlights2012", LRSlider::highlights},
    {"rightPanel#scrollPanel#Shadows2012", LRSlider::shadows},
    {"rightPanel#scrollPanel#Whites2012", LRSlider::whites},
    {"rightPanel#scrollPanel#Blacks2012", LRSlider::blacks},
    {"rightPanel#scrollPanel#Texture", LRSlider::texture},
    {"rightPanel#scrollPanel#Clarity2012", LRSlider::clarity},
    {"rightPanel#scrollPanel#Dehaze", LRSlider::dehaze},
    {"rightPanel#scrollPanel#Vibrance", LRSlider::vibrance},
    {"rightPanel#scrollPanel#Saturation", LRSlider::saturation},
    {"rightPanel#scrollPanel#Angle", LRSlider::cropAngle},
    {"leftPanel#Preset.Amount", LRSlider::presetAmount},
    {"rightPanel#Look.Amount", LRSlider::profileAmount},
    {"rightPanel#scrollPanel#ParametricHighlights", LRSlider::parametricHighlights},
    {"rightPanel#scrollPanel#ParametricLights", LRSlider::parametricLights},
    {"rightPanel#scrollPanel#ParametricDarks", LRSlider::parametricDarks},
    {"rightPanel#scrollPanel#ParametricShadows", LRSlider::parametricShadows},
    {"rightPanel#scrollPanel#HueAdjustmentRed", LRSlider::hueRed},
    {"rightPanel#scrollPanel#HueAdjustmentOrange", LRSlider::hueOrange},
    {"rightPanel#scrollPanel#HueAdjustmentYellow", LRSlider::hueYellow},
    {"rightPanel#scrollPanel#HueAdjustmentGreen", LRSlider::hueGreen},
    {"rightPanel#scrollPanel#HueAdjustmentAqua", LRSlider::hueAqua},
    {"rightPanel#scrollPanel#HueAdjustmentBlue", LRSlider::hueBlue},
    {"rightPanel#scrollPanel#HueAdjustmentPurple", LRSlider::huePurple},
    {"rightPanel#scrollPanel#HueAdjustmentMagenta", LRSlider::hueMagenta},
    {"rightPanel#scrollPanel#SaturationAdjustmentRed", LRSlider::saturationRed},
    {"rightPanel#scrollPanel#SaturationAdjustmentOrange", LRSlider::saturationOrange},
    {"rightPanel#scrollPanel#SaturationAdjustmentYellow", LRSlider::saturationYellow},
    {"rightPanel#scrollPanel#SaturationAdjustmentGreen", LRSlider::saturationGreen},
    {"rightPanel#scrollPanel#SaturationAdjustmentAqua", LRSlider::saturationAqua},
    {"rightPanel#scrollPanel#SaturationAdjustmentBlue", LRSlider::saturationBlue},
    {"rightPanel#scrollPanel#SaturationAdjustmentPurple", LRSlider::saturationPurple},
    {"rightPanel#scrollPanel#SaturationAdjustmentMagenta", LRSlider::saturationMagenta},
    {"rightPanel#scrollPanel#LuminanceAdjustmentRed", LRSlider::luminanceRed},
    {"rightPanel#scrollPanel#LuminanceAdjustmentOrange", LRSlider::luminanceOrange},
    {"rightPanel#scrollPanel#LuminanceAdjustmentYellow", LRSlider::luminanceYellow},
    {"rightPanel#scrollPanel#LuminanceAdjustmentGreen", LRSlider::luminanceGreen},
    {"rightPanel#scrollPanel#LuminanceAdjustmentAqua", LRSlider::luminanceAqua},
    {"rightPanel#scrollPanel#LuminanceAdjustmentBlue", LRSlider::luminanceBlue},
    {"rightPanel#scrollPanel#LuminanceAdjustmentPurple", LRSlider::luminancePurple},
    {"rightPanel#scrollPanel#LuminanceAdjustmentMagenta", LRSlider::luminanceMagenta},
    {"rightPanel#scrollPanel#Distortion", LRSlider::distortion},
    {"rightPanel#scrollPanel#Vignetting", LRSlider::vignetting},
    {"rightPanel#scrollPanel#LensManualDistortionAmount", LRSlider::lensManualDistortionAmount},
    {"rightPanel#scrollPanel#VignetteAmount", LRSlider::vignetteAmount},
    {"rightPanel#scrollPanel#VignetteMidpoint", LRSlider::vignetteMidpoint},
    {"rightPanel#scrollPanel#PostCropVignetteAmount", LRSlider::postCropVignetteAmount},
    {"rightPanel#scrollPanel#PostCropVignetteMidpoint", LRSlider::postCropVignetteMidpoint},
    {"rightPanel#scrollPanel#PostCropVignetteRoundness", LRSlider::postCropVignetteRoundness},
    {"rightPanel#scrollPanel#PostCropVignetteFeather", LRSlider::postCropVignetteFeather},
    {"rightPanel#scrollPanel#PostCropVignetteHighlightContrast",
     LRSlider::postCropVignetteHighlightContrast},
    {"rightPanel#scrollPanel#GrainAmount", LRSlider::grainAmount},
    {"rightPanel#scrollPanel#GrainSize", LRSlider::grainSize},
    {"rightPanel#scrollPanel#GrainFrequency", LRSlider::grainFrequency},
    {"rightPanel#scrollPanel#Sharpness", LRSlider::sharpness},
    {"rightPanel#scrollPanel#SharpenRadius", LRSlider::sharpenRadius},
    {"rightPanel#scrollPanel#SharpenDetail", LRSlider::sharpenDetail},
    {"rightPanel#scrollPanel#SharpenEdgeMasking", LRSlider::sharpenEdgeMasking},
    {"rightPanel#scrollPanel#LuminanceSmoothing", LRSlider::luminanceSmoothing},
    {"rightPanel#scrollPanel#LuminanceNoiseReductionDetail",
     LRSlider::luminanceNoiseReductionDetail},
    {"rightPanel#scrollPanel#LuminanceNoiseReductionContrast",
     LRSlider::luminanceNoiseReductionContrast},
    {"rightPanel#scrollPanel#ColorNoiseReduction", LRSlider::colorNoiseReduction},
    {"rightPanel#scrollPanel#ColorNoiseReductionDetail", LRSlider::colorNoiseReductionDetail},
    {"rightPanel#scrollPanel#ColorNoiseReductionSmoothness",
     LRSlider::colorNoiseReductionSmoothness},
    {"rightPanel#scrollPanel#PerspectiveVertical", LRSlider::perspectiveVertical},
    {"rightPanel#scrollPanel#PerspectiveHorizontal", LRSlider::perspectiveHorizontal},
    {"rightPanel#scrollPanel#PerspectiveRotate", LRSlider::perspectiveRotate},
    {"rightPanel#scrollPanel#PerspectiveAspect", LRSlider::perspectiveAspect},
    {"rightPanel#scrollPanel#PerspectiveScale", LRSlider::perspectiveScale},
    {"rightPanel#scrollPanel#PerspectiveX", LRSlider::perspectiveX},
    {"rightPanel#scrollPanel#PerspectiveY", LRSlider::perspectiveY},
    {"rightPanel#scrollPanel#ShadowTint", LRSlider::shadowTint},
    {"rightPanel#scrollPanel#RedHue", LRSlider::redHue},
    {"rightPanel#scrollPanel#RedSaturation", LRSlider::redSaturation},
    {"rightPanel#scrollPanel#GreenHue", LRSlider::greenHue},
    {"rightPanel#scrollPanel#GreenSaturation", LRSlider::greenSaturation},
    {"rightPanel#scrollPanel#BlueHue", LRSlider::blueHue},
    {"rightPanel#scrollPanel#BlueSaturation", LRSlider::blueSaturation},
}};

// The last identifier has nothing before its first "#", so it forms no key and the
// older form's binding of the survey view is never converted.
constexpr std::array<LegacyIdentifier<LRMenuItem>, 70> menuItems{{
    {"MenuItem#Photo#Develop Settings#Auto Settings~Settings#Auto Settings",
     LRMenuItem::autoSettings},
    {"MenuItem#Photo#Develop Settings#Auto White Balance~Settings#Auto White Balance",
     LRMenuItem::autoWhiteBalance},
    {"MenuItem#View#Before / After#Before Only", LRMenuItem::beforeAfter},
    {"MenuItem#Photo#Develop Settings#Convert to Black & White~Settings#Convert to Black & White",
     LRMenuItem::convertToGrayscale},
    {"MenuItem#Photo#Develop Settings#Copy Settings...~Settings#Copy Settings...",
     LRMenuItem::copyDevelopSettings},
    {"MenuItem#Develop#New Snapshot...", LRMenuItem::createNewSnapshot},
    {"MenuItem#Photo#Create Virtual Copy~Photo#Create Virtual Copies",
     LRMenuItem::createVirtualCopy},
    {"MenuItem#Photo#Edit In#Edit in Adobe Photoshop", LRMenuItem::editInPhotoshop},
    {"MenuItem#Settings#Match Total Exposures~Photo#Develop Settings#Match Total Exposures",
     LRMenuItem::matchTotalExposures},
    {"MenuItem#Photo#Develop Settings#Paste Settings~Settings#Paste Settings",
     LRMenuItem::pasteDevelopSettings},
    {"MenuItem#Photo#Develop Settings#Paste Settings from Previous~Settings#Paste Settings from "
     "Previous",
     LRMenuItem::pasteSettingsFromPreviousPhoto},
    {"MenuItem#Settings#Reset All Settings~Photo#Develop Settings#Reset",
     LRMenuItem::resetAllSettings},
    {"MenuItem#Settings#Reset Crop", LRMenuItem::resetCrop},
    {"MenuItem#View#Create New Mask#Brush~Tools#Create New Mask#Brush",
     LRMenuItem::selectAdjustmentBrushTool},
    {"MenuItem#Tools#Create New Mask#Color Range", LRMenuItem::selectColorRangeTool},
    {"MenuItem#View#Crop~Tools#Crop", LRMenuItem::selectCropTool},
    {"MenuItem#Tools#Create New Mask#Depth Range", LRMenuItem::selectDepthRangeTool},
    {"MenuItem#View#Create New Mask#Linear Gradient~Tools#Create New Mask#Linear Gradient",
     LRMenuItem::selectLinearGradientTool},
    {"MenuItem#Tools#Create New Mask#Luminance Range", LRMenuItem::selectLuminanceRangeTool},
    {"MenuItem#View#Create New Mask#Radial Gradient~Tools#Create New Mask#Radial Gradient",
     LRMenuItem::selectRadialGradientTool},
    {"MenuItem#Tools#Create New Mask#Select Subject", LRMenuItem::selectSubject},
    {"MenuItem#Tools#Create New Mask#Select Sky", LRMenuItem::selectSky},
    {"MenuItem#Tools#Create New Mask#Select Background", LRMenuItem::selectBackground},
    {"MenuItem#Tools#Create New Mask#Select People", LRMenuItem::selectPeople},
    {"MenuItem#Tools#Create New Mask#Objects", LRMenuItem::selectObject},
    {"MenuItem#View#Spot Removal~Tools#Healing~Tools#Spot Removal",
     LRMenuItem::selectSpotRemovalTool},
    {"MenuItem#View#Adjust White Balance~Tools#White Balance Selector",
     LRMenuItem::selectWhiteBalanceTool},
    {"MenuItem#View#Show Clipping", LRMenuItem::showClipping},
    {"MenuItem#Photo#Develop Settings#Sync Settings...~Settings#Sync Settings...",
     LRMenuItem::syncSettings},
    {"MenuItem#Tools#Target Adjustment#Hue", LRMenuItem::targetHueAdjustment},
    {"MenuItem#Tools#Target Adjustment#Saturation", LRMenuItem::targetSaturationAdjustment},
    {"MenuItem#Tools#Target Adjustment#Luminance", LRMenuItem::targetLuminanceAdjustment},
    {"MenuItem#Tools#Target Adjustment#Tone Curve", LRMenuItem::targetToneCurveAdjustment},
    {"MenuItem#Tools#Target Adjustment#Black & White Mix",
     LRMenuItem::targetGrayscaleMixAdjustment},
    {"MenuItem#Tools#Target Adjustment#None", LRMenuItem::targetAdjustmentNone},
    {"MenuItem#View#Loupe Info#Cycle Info Display", LRMenuItem::cycleInfoDisplay},
    {"MenuItem#File#Export...", LRMenuItem::exportSelectedPhotos},
    {"MenuItemLibrary#View#Go to Develop~View#Loupe", LRMenuItem::goToDevelopLoupeView},
    {"MenuItem#Photo#Open in Reference View~View#Open in Reference View",
     LRMenuItem::goToDevelopReferenceView},
    {"MenuItem#View#Compare", LRMenuItem::goToLibraryCompareView},
    {"MenuItem#View#Grid", LRMenuItem::goToLibraryGridView},
    {"MenuItemDevelop#View#Loupe~View#Loupe", LRMenuItem::goToLibraryLoupeView},
    {"MenuItem#Library#Next Selected Photo~Develop#Next Photo", LRMenuItem::goToNextPhoto},
    {"MenuItem#Library#Previous Selected Photo~Develop#Previous Photo",
     LRMenuItem::goToPreviousPhoto},
    {"MenuItem#Window#Secondary Display#Show", LRMenuItem::openSecondaryWindow},
    {"MenuItem#Edit#Redo", LRMenuItem::redo},
    {"MenuItem#Edit#Select Only Active Photo", LRMenuItem::selectOnlyActivePhoto},
    {"MenuItem#Window#Screen Mode#Full Screen Preview", LRMenuItem::showFullScreenPreview},
    {"MenuItem#Edit#Undo", LRMenuItem::undo},
    {"MenuItem#Photo#Add to Quick Collection~Photo#Remove from Quick Collection",
     LRMenuItem::addToQuickCollection},
    {"MenuItem#Photo#Set Color Label#Blue", LRMenuItem::assignBlueLabel},
    {"MenuItem#Photo#Set Color Label#Green", LRMenuItem::assignGreenLabel},
    {"MenuItem#Photo#Set Color Label#Purple", LRMenuItem::assignPurpleLabel},
    {"MenuItem#Photo#Set Color Label#Red", LRMenuItem::assignRedLabel},
    {"MenuItem#Photo#Set Color Label#Yellow", LRMenuItem::assignYellowLabel},
    {"MenuItem#Library#New Collection...", LRMenuItem::createNewCollection},
    {"MenuItem#Library#New Collection Set...", LRMenuItem::createNewCollectionSet},
    {"MenuItem#Library#New Smart Collection...", LRMenuItem::createNewSmartCollection},
    {"MenuItem#Photo#Set Flag#Flagged", LRMenuItem::flagPhoto},
    {"MenuItem#Photo#Set Flag#Rejected", LRMenuItem::rejectPhoto},
    {"MenuItem#Photo#Set Flag#Unflagged", LRMenuItem::unflagPhoto},
    {"MenuItem#Photo#Set Rating#Decrease Rating", LRMenuItem::decreaseStarRating},
    {"MenuItem#Photo#Set Rating#Increase Rating", LRMenuItem::increaseStarRating},
    {"MenuItem#Photo#Set Rating#★", LRMenuItem::setStarRating1},
    {"MenuItem#Photo#Set Rating#★★", LRMenuItem::setStarRating2},
    {"MenuItem#Photo#Set Rating#★★★", LRMenuItem::setStarRating3},
    {"MenuItem#Photo#Set Rating#★★★★", LRMenuItem::setStarRating4},
    {"MenuItem#Photo#Set Rating#★★★★★", LRMenuItem::setStarRating5},
    {"MenuItem#Photo#Set Rating#None", LRMenuItem::setStarRating0},
    {"#MenuItem#View#Survey", LRMenuItem::goToLibrarySurveyView},
}};

}  // namespace

template <>
std::span<const LegacyIdentifier<LRButton>> legacyIdentifiers<LRButton>() {
    return buttons;
}
template <>
std::span<const LegacyIdentifier<LRCheckbox>> legacyIdentifiers<LRCheckbox>() {
    return checkboxes;
}
template <>
std::span<const LegacyIdentifier<LRKey>> legacyIdentifiers<LRKey>() {
    return keys;
}
template <>
std::span<const LegacyIdentifier<LRMenuItem>> legacyIdentifiers<LRMenuItem>() {
    return menuItems;
}
template <>
std::span<const LegacyIdentifier<LRSlider>> legacyIdentifiers<LRSlider>() {
    return sliders;
}

LegacySliderKeys legacySliderKeys(std::string_view identifier) {
    const auto base = withoutDots(identifier);
    return {base + "#stepsize", base + "#decrease", base + "#increase"};
}

LegacyCheckboxKeys legacyCheckboxKeys(std::string_view identifier) {
    const std::string base(identifier);
    return {base + "#checkboxenable", base + "#checkboxdisable"};
}

std::string legacyButtonKey(std::string_view identifier) {
    return withoutDots(identifier) + "#button";
}

std::string legacyKeyKey(std::string_view identifier) {
    return std::string(identifier) + "#key";
}

std::optional<std::string> legacyMenuItemKey(std::string_view identifier) {
    const auto hash = identifier.find('#');
    if (hash == std::string_view::npos) return std::nullopt;
    const auto form = identifier.substr(0, hash);
    if (form == "MenuItem") {
        auto key = replacedAll(withoutDots(identifier), "★", "_star");
        return replacedAll(std::move(key), ":", "_ddot") + "#menuitem";
    }
    if (form == "MenuItemLibrary") return std::string(identifier) + "#menuitemlibrary";
    if (form == "MenuItemDevelop") return std::string(identifier) + "#menuitemdevelop";
    return std::nullopt;
}

}  // namespace velora
