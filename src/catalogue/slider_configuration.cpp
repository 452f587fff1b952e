#include "catalogue/slider_configuration.hpp"

namespace velora {

Result<Json, EncodeError> JsonCodec<LRSliderConfiguration>::encode(
    const LRSliderConfiguration& configuration) {
    Json json = emptyJsonObject();
    auto done = encodeOptionalMember(json, "value", configuration.value)
                    .and_then([&] {
                        return encodeOptionalMember(json, "decrementShortcut",
                                                    configuration.decrementShortcut);
                    })
                    .and_then([&] {
                        return encodeOptionalMember(json, "incrementShortcut",
                                                    configuration.incrementShortcut);
                    });
    if (!done) return fail(done.error());
    return json;
}

Result<LRSliderConfiguration, DecodeError> JsonCodec<LRSliderConfiguration>::decode(
    const Json& json) {
    if (auto isObject = expectObject(json); !isObject) return fail(isObject.error());
    auto value = decodeOptionalMember<double>(json, "value");
    if (!value) return fail(value.error());
    auto decrement = decodeOptionalMember<Shortcut>(json, "decrementShortcut");
    if (!decrement) return fail(decrement.error());
    auto increment = decodeOptionalMember<Shortcut>(json, "incrementShortcut");
    if (!increment) return fail(increment.error());
    return LRSliderConfiguration{*value, *decrement, *increment};
}

}  // namespace velora
