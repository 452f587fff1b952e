#pragma once

// Thread-safety: a plain value; copied freely between threads.

#include "catalogue/json_codec.hpp"
#include "catalogue/slider_change_preferences.hpp"

namespace velora {

// The general settings, stored under "Settings".
struct Settings final {
    // Shortcuts of the basic develop sliders also work in the Library module (plug-in route).
    bool enableBasicDevelopAdjustmentsInLibrary = false;
    LRSliderChangePreferences sliderChangePreferences;
    // Shortcuts of the mask sliders act on the selected mask (plug-in route).
    bool enableBasicDevelopAdjustmentsForMasks = false;

    bool operator==(const Settings&) const = default;
};

// {"enableBasicDevelopAdjustmentsInLibrary": bool, "sliderChangePreferences": {...},
//  "enableBasicDevelopAdjustmentsForMasks": bool}. The first two are required; the mask
// setting came later, so a record without it reads as false.
template <>
struct JsonCodec<Settings> {
    static Result<Json, EncodeError> encode(const Settings& settings);
    static Result<Settings, DecodeError> decode(const Json& json);
};

}  // namespace velora
