#include "catalogue/shortcut_configuration.hpp"

namespace velora {

Result<Json, EncodeError> JsonCodec<LRShortcutConfiguration>::encode(
    const LRShortcutConfiguration& configuration) {
    Json json = emptyJsonObject();
    if (auto done = encodeOptionalMember(json, "shortcut", configuration.shortcut); !done) {
        return fail(done.error());
    }
    return json;
}

Result<LRShortcutConfiguration, DecodeError> JsonCodec<LRShortcutConfiguration>::decode(
    const Json& json) {
    if (auto isObject = expectObject(json); !isObject) return fail(isObject.error());
    auto shortcut = decodeOptionalMember<Shortcut>(json, "shortcut");
    if (!shortcut) return fail(shortcut.error());
    return LRShortcutConfiguration{*shortcut};
}

}  // namespace velora
