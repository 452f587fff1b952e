#include "mapping/mapping_file.hpp"

namespace velora {
namespace {

// The JSON member of each kind. The preset member is singular; the others are plural.
template <class Kind>
constexpr std::string_view memberName = "";
template <>
constexpr std::string_view memberName<LRSlider> = "sliderConfigurations";
template <>
constexpr std::string_view memberName<LRCheckbox> = "checkboxConfigurations";
template <>
constexpr std::string_view memberName<LRButton> = "buttonConfigurations";
template <>
constexpr std::string_view memberName<LRMenuItem> = "menuItemConfigurations";
template <>
constexpr std::string_view memberName<LRKey> = "keyConfigurations";
template <>
constexpr std::string_view memberName<LRPluginBasicCommand> = "pluginBasicCommandConfigurations";
template <>
constexpr std::string_view memberName<LRDevelopPreset> = "developPresetConfiguration";

constexpr std::string_view preferencesMember = "sliderChangePreferences";

}  // namespace

Result<Json, EncodeError> JsonCodec<MappingFile>::encode(const MappingFile& file) {
    Json json = emptyJsonObject();
    auto done =
        encodeMember(json, preferencesMember, file.sliderChangePreferences)
            .and_then(
                [&] { return encodeMember(json, memberName<LRSlider>, file.sliderConfigurations); })
            .and_then([&] {
                return encodeMember(json, memberName<LRCheckbox>, file.checkboxConfigurations);
            })
            .and_then(
                [&] { return encodeMember(json, memberName<LRButton>, file.buttonConfigurations); })
            .and_then([&] {
                return encodeMember(json, memberName<LRMenuItem>, file.menuItemConfigurations);
            })
            .and_then([&] { return encodeMember(json, memberName<LRKey>, file.keyConfigurations); })
            .and_then([&] {
                return encodeOptionalMember(json, memberName<LRPluginBasicCommand>,
                                            file.pluginBasicCommandConfigurations);
            })
            .and_then([&] {
                return encodeOptionalMember(json, memberName<LRDevelopPreset>,
                                            file.developPresetConfiguration);
            });
    if (!done) return fail(done.error());
    return json;
}

Result<MappingFile, DecodeError> JsonCodec<MappingFile>::decode(const Json& json) {
    if (auto isObject = expectObject(json); !isObject) return fail(isObject.error());
    MappingFile file;
    std::optional<DecodeError> error;
    const auto required = [&]<class T>(T& member, std::string_view key) {
        if (error) return;
        auto decoded = decodeRequiredMember<T>(json, key);
        if (decoded) {
            member = std::move(*decoded);
        } else {
            error = decoded.error();
        }
    };
    const auto optional = [&]<class T>(std::optional<T>& member, std::string_view key) {
        if (error) return;
        auto decoded = decodeOptionalMember<T>(json, key);
        if (decoded) {
            member = std::move(*decoded);
        } else {
            error = decoded.error();
        }
    };
    required(file.sliderChangePreferences, preferencesMember);
    required(file.sliderConfigurations, memberName<LRSlider>);
    required(file.checkboxConfigurations, memberName<LRCheckbox>);
    required(file.buttonConfigurations, memberName<LRButton>);
    required(file.menuItemConfigurations, memberName<LRMenuItem>);
    required(file.keyConfigurations, memberName<LRKey>);
    optional(file.pluginBasicCommandConfigurations, memberName<LRPluginBasicCommand>);
    optional(file.developPresetConfiguration, memberName<LRDevelopPreset>);
    if (error) return fail(*error);
    return file;
}

}  // namespace velora
