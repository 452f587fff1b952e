#include "catalogue/develop_preset.hpp"

#include <array>

namespace velora {
namespace {

constexpr std::array<std::string_view, 20> rawValues{
    "preset1",  "preset2",  "preset3",  "preset4",  "preset5",  "preset6",  "preset7",
    "preset8",  "preset9",  "preset10", "preset11", "preset12", "preset13", "preset14",
    "preset15", "preset16", "preset17", "preset18", "preset19", "preset20",
};

constexpr std::array<std::string_view, 20> titles{
    "Develop Preset 1",  "Develop Preset 2",  "Develop Preset 3",  "Develop Preset 4",
    "Develop Preset 5",  "Develop Preset 6",  "Develop Preset 7",  "Develop Preset 8",
    "Develop Preset 9",  "Develop Preset 10", "Develop Preset 11", "Develop Preset 12",
    "Develop Preset 13", "Develop Preset 14", "Develop Preset 15", "Develop Preset 16",
    "Develop Preset 17", "Develop Preset 18", "Develop Preset 19", "Develop Preset 20",
};

}  // namespace

Result<Json, EncodeError> JsonCodec<Preset>::encode(const Preset& preset) {
    return Json{{"folderName", preset.folderName}, {"name", preset.name}};
}

Result<Preset, DecodeError> JsonCodec<Preset>::decode(const Json& json) {
    if (auto isObject = expectObject(json); !isObject) return fail(isObject.error());
    auto folderName = decodeRequiredMember<std::string>(json, "folderName");
    if (!folderName) return fail(folderName.error());
    auto name = decodeRequiredMember<std::string>(json, "name");
    if (!name) return fail(name.error());
    return Preset{std::move(*folderName), std::move(*name)};
}

Result<Json, EncodeError> JsonCodec<LRDevelopPresetConfiguration>::encode(
    const LRDevelopPresetConfiguration& configuration) {
    Json json = emptyJsonObject();
    auto done = encodeOptionalMember(json, "preset", configuration.preset).and_then([&] {
        return encodeOptionalMember(json, "shortcut", configuration.shortcut);
    });
    if (!done) return fail(done.error());
    return json;
}

Result<LRDevelopPresetConfiguration, DecodeError> JsonCodec<LRDevelopPresetConfiguration>::decode(
    const Json& json) {
    if (auto isObject = expectObject(json); !isObject) return fail(isObject.error());
    auto preset = decodeOptionalMember<Preset>(json, "preset");
    if (!preset) return fail(preset.error());
    auto shortcut = decodeOptionalMember<Shortcut>(json, "shortcut");
    if (!shortcut) return fail(shortcut.error());
    return LRDevelopPresetConfiguration{std::move(*preset), *shortcut};
}

std::string_view rawValue(LRDevelopPreset slot) {
    return rawValues[caseIndex(slot)];
}

std::string_view title(LRDevelopPreset slot) {
    return titles[caseIndex(slot)];
}

int slotNumber(LRDevelopPreset slot) {
    return static_cast<int>(caseIndex(slot)) + 1;
}

std::string_view commandPath(LRDevelopPreset) {
    return "developPresets";
}

}  // namespace velora
