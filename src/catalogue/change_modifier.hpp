#pragma once

// Thread-safety: plain values; any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "catalogue/enum_cases.hpp"
#include "catalogue/json_codec.hpp"
#include "catalogue/slider_change.hpp"

namespace velora {

// The modifier key that selects a smaller or larger slider change.
enum class ChangeModifierKey { none, command, option, control, shift };

template <>
struct EnumCases<ChangeModifierKey> {
    static constexpr auto all = sequentialCases<ChangeModifierKey, 5>();
};

// "none", "command", "option", "control", "shift"
[[nodiscard]] std::string_view rawValue(ChangeModifierKey key);

// The key's modifier flag bit; none for `none`, which makes no variant shortcut.
[[nodiscard]] std::optional<std::uint64_t> modifierFlag(ChangeModifierKey key);

// One factor and the key that selects it.
template <LRSliderChange Change>
struct ChangeModifier final {
    Change change = defaultChange<Change>;
    ChangeModifierKey modifierKey = ChangeModifierKey::none;

    bool operator==(const ChangeModifier&) const = default;
};

// {"change": the factor as a number, "modifierKey": the key's raw value}; both required.
// A "change" that is not exactly one of the factors (1.0, 0.3, 2.25) fails.
template <LRSliderChange Change>
struct JsonCodec<ChangeModifier<Change>> {
    static Result<Json, EncodeError> encode(const ChangeModifier<Change>& modifier) {
        Json json = emptyJsonObject();
        auto done = encodeMember(json, "change", modifier.change).and_then([&] {
            return encodeMember(json, "modifierKey", modifier.modifierKey);
        });
        if (!done) return fail(done.error());
        return json;
    }

    static Result<ChangeModifier<Change>, DecodeError> decode(const Json& json) {
        if (auto isObject = expectObject(json); !isObject) return fail(isObject.error());
        auto change = decodeRequiredMember<Change>(json, "change");
        if (!change) return fail(change.error());
        auto key = decodeRequiredMember<ChangeModifierKey>(json, "modifierKey");
        if (!key) return fail(key.error());
        return ChangeModifier<Change>{*change, *key};
    }
};

}  // namespace velora
