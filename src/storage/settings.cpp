#include "storage/settings.hpp"

namespace velora {

Result<Json, EncodeError> JsonCodec<Settings>::encode(const Settings& settings) {
    Json json = emptyJsonObject();
    auto done = encodeMember(json, "enableBasicDevelopAdjustmentsInLibrary",
                             settings.enableBasicDevelopAdjustmentsInLibrary)
                    .and_then([&] {
                        return encodeMember(json, "sliderChangePreferences",
                                            settings.sliderChangePreferences);
                    })
                    .and_then([&] {
                        return encodeMember(json, "enableBasicDevelopAdjustmentsForMasks",
                                            settings.enableBasicDevelopAdjustmentsForMasks);
                    });
    if (!done) return fail(done.error());
    if (settings.showChangesInHeadsUpDisplay) json["showChangesInHeadsUpDisplay"] = true;
    return json;
}

Result<Settings, DecodeError> JsonCodec<Settings>::decode(const Json& json) {
    if (auto isObject = expectObject(json); !isObject) return fail(isObject.error());
    auto inLibrary = decodeRequiredMember<bool>(json, "enableBasicDevelopAdjustmentsInLibrary");
    if (!inLibrary) return fail(inLibrary.error());
    auto preferences =
        decodeRequiredMember<LRSliderChangePreferences>(json, "sliderChangePreferences");
    if (!preferences) return fail(preferences.error());
    auto forMasks = decodeOptionalMember<bool>(json, "enableBasicDevelopAdjustmentsForMasks");
    if (!forMasks) return fail(forMasks.error());
    auto showChanges = decodeOptionalMember<bool>(json, "showChangesInHeadsUpDisplay");
    if (!showChanges) return fail(showChanges.error());
    return Settings{*inLibrary, *preferences, forMasks->value_or(false),
                    showChanges->value_or(false)};
}

}  // namespace velora
