#include "catalogue/shortcut.hpp"

namespace velora {

Result<Json, EncodeError> JsonCodec<Shortcut>::encode(const Shortcut& shortcut) {
    return Json{{"keyCode", shortcut.keyCode}, {"modifierFlags", shortcut.modifierFlags}};
}

Result<Shortcut, DecodeError> JsonCodec<Shortcut>::decode(const Json& json) {
    if (auto isObject = expectObject(json); !isObject) return fail(isObject.error());
    auto keyCode = decodeRequiredMember<std::int64_t>(json, "keyCode");
    if (!keyCode) return fail(keyCode.error());
    auto modifierFlags = decodeRequiredMember<std::uint64_t>(json, "modifierFlags");
    if (!modifierFlags) return fail(modifierFlags.error());
    return Shortcut(*keyCode, *modifierFlags);
}

}  // namespace velora
