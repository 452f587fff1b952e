#pragma once

// Thread-safety: constant catalogue data; any thread.

#include <span>
#include <string_view>

#include "catalogue/actionable.hpp"
#include "catalogue/enum_cases.hpp"
#include "catalogue/menu_location.hpp"
#include "catalogue/shortcut_configuration.hpp"

namespace velora {

// The commands of Lightroom's menu bar that can be bound, in declaration order. The raw
// value of every case is its name.
enum class LRMenuItem {
    aiDenoise,
    autoSettings,
    toggleAutoSync,
    autoWhiteBalance,
    beforeAfter,
    changeCropOrientation,
    convertToGrayscale,
    copyDevelopSettings,
    createNewSnapshot,
    createVirtualCopy,
    editInPhotoshop,
    matchTotalExposures,
    pasteDevelopSettings,
    pasteSettingsFromPreviousPhoto,
    photoMergeHDR,
    photoMergeHDRPanorama,
    photoMergePanorama,
    resetAllSettings,
    resetCrop,
    rotateLeft,
    rotateRight,
    selectCropTool,
    fringeColorSelector,
    selectSampleSpotColorTool,
    selectSpotRemovalTool,
    selectWhiteBalanceTool,
    showClipping,
    syncSettings,
    targetHueAdjustment,
    targetSaturationAdjustment,
    targetLuminanceAdjustment,
    targetToneCurveAdjustment,
    targetGrayscaleMixAdjustment,
    targetAdjustmentNone,
    updateAISettings,
    selectSubject,
    selectSky,
    selectBackground,
    selectPeople,
    selectObject,
    selectLandscape,
    selectAdjustmentBrushTool,
    selectLinearGradientTool,
    selectRadialGradientTool,
    selectColorRangeTool,
    selectLuminanceRangeTool,
    selectDepthRangeTool,
    addToMaskSelectSubject,
    addToMaskSelectSky,
    addToMaskSelectBackground,
    addToMaskSelectPeople,
    addToMaskObjects,
    addToMaskSelectLandscape,
    addToMaskBrush,
    addToMaskLinearGradient,
    addToMaskRadialGradient,
    addToMaskColorRange,
    addToMaskLuminanceRange,
    addToMaskDepthRange,
    subtractFromMaskSelectSubject,
    subtractFromMaskSelectSky,
    subtractFromMaskSelectBackground,
    subtractFromMaskSelectPeople,
    subtractFromMaskObjects,
    subtractFromMaskObjectsSelectLandscape,
    subtractFromMaskBrush,
    subtractFromMaskLinearGradient,
    subtractFromMaskRadialGradient,
    subtractFromMaskColorRange,
    subtractFromMaskLuminanceRange,
    subtractFromMaskDepthRange,
    intersectMaskSelectSubject,
    intersectMaskSelectSky,
    intersectMaskSelectBackground,
    intersectMaskSelectPeople,
    intersectMaskObjects,
    intersectMaskSelectLandscape,
    intersectMaskBrush,
    intersectMaskLinearGradient,
    intersectMaskRadialGradient,
    intersectMaskColorRange,
    intersectMaskLuminanceRange,
    intersectMaskDepthRange,
    toggleMasking,
    toggleMaskOverlay,
    cycleInfoDisplay,
    goToDevelopLoupeView,
    goToDevelopReferenceView,
    goToLibraryCompareView,
    goToLibraryGridView,
    goToLibraryLoupeView,
    goToLibrarySurveyView,
    goToNextPhoto,
    goToPreviousPhoto,
    openSecondaryWindow,
    redo,
    selectOnlyActivePhoto,
    showFullScreenPreview,
    undo,
    toggleZoomView,
    lockZoomPosition,
    zoomIn,
    zoomOut,
    zoomTo100,
    addToQuickCollection,
    assignBlueLabel,
    assignGreenLabel,
    assignPurpleLabel,
    assignRedLabel,
    assignYellowLabel,
    createNewCollection,
    createNewCollectionSet,
    createNewSmartCollection,
    flagPhoto,
    rejectPhoto,
    unflagPhoto,
    toggleFlag,
    decreaseStarRating,
    increaseStarRating,
    setStarRating1,
    setStarRating2,
    setStarRating3,
    setStarRating4,
    setStarRating5,
    setStarRating0,
    build1_1Previews,
    buildSmartPreviews,
    buildStandardSizedPreviews,
    discard1_1Previews,
    discardSmartPreviews,
    editCaptureTime,
    exportSelectedPhotos,
    exportWithPrevious,
    importPhotosAndVideos,
    importFromAnotherCatalog,
    importDevelopProfilesAndPresets,
    readMetadataFromFiles,
    saveMetadataToFiles
};

template <>
struct EnumCases<LRMenuItem> {
    static constexpr auto all = sequentialCases<LRMenuItem, 138>();
};

[[nodiscard]] std::string_view rawValue(LRMenuItem item);
[[nodiscard]] std::string_view title(LRMenuItem item);
// The menu items where Lightroom may offer the command, tried in order; the first that
// exists in the current menu bar wins.
[[nodiscard]] std::span<const LRMenuLocation> locations(LRMenuItem item);

template <>
struct ActionableTraits<LRMenuItem> {
    using Configuration = LRShortcutConfiguration;
    static constexpr std::string_view kindName = "LRMenuItem";
    static constexpr std::string_view storageKeyPrefix = "Menu Item - ";
};

}  // namespace velora
