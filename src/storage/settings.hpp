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
    // The heads-up panel also shows what each bound key did or why it failed.
    bool showChangesInHeadsUpDisplay = false;

    bool operator==(const Settings&) const = default;
};

// {"enableBasicDevelopAdjustmentsInLibrary": bool, "sliderChangePreferences": {...},
//  "enableBasicDevelopAdjustmentsForMasks": bool, "showChangesInHeadsUpDisplay": true}. The
// first two are required; the later ones read as false when missing. The heads-up setting
// is written only when on, so records (and mapping files) of users who never turn it on
// stay as older versions wrote and read them.
template <>
struct JsonCodec<Settings> {
    static Result<Json, EncodeError> encode(const Settings& settings);
    static Result<Settings, DecodeError> decode(const Json& json);
};

}  // namespace velora
