#pragma once

// Thread-safety: constant data and pure functions; any thread.
//
// The closed enumerations of the catalogue list their cases through EnumCases<E>::all,
// in declaration order, and answer their raw value through an overload of rawValue(E)
// found by argument-dependent lookup: text for most, a number for the change factors.
// From those two, this header gives every such enumeration a parser from raw values and
// its JSON form (the raw value itself).

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/json_codec.hpp"

namespace velora {

template <class E>
struct EnumCases;  // static constexpr std::array<E, N> all;

template <class E>
[[nodiscard]] constexpr const auto& allCases() {
    return EnumCases<E>::all;
}

// The cases of an enumeration whose values are 0, 1, ... count - 1 in declaration order.
template <class E, std::size_t count>
[[nodiscard]] constexpr std::array<E, count> sequentialCases() {
    return [&]<std::size_t... index>(std::index_sequence<index...>) {
        return std::array<E, count>{static_cast<E>(index)...};
    }
    (std::make_index_sequence<count>{});
}

// The position of a case in its declaration order.
template <class E>
[[nodiscard]] constexpr std::size_t caseIndex(E value) {
    return static_cast<std::size_t>(value);
}

template <class E>
concept TextRawValueEnum = std::is_enum_v<E> && requires(E value) {
    EnumCases<E>::all;
    { rawValue(value) } -> std::same_as<std::string_view>;
};

template <class E>
concept NumberRawValueEnum = std::is_enum_v<E> && requires(E value) {
    EnumCases<E>::all;
    { rawValue(value) } -> std::same_as<double>;
};

// The case whose raw value is `text`; none for any other text.
template <TextRawValueEnum E>
[[nodiscard]] std::optional<E> fromRawValue(std::string_view text) {
    for (const E value : allCases<E>()) {
        if (rawValue(value) == text) return value;
    }
    return std::nullopt;
}

// The case whose raw value equals `number` exactly; none for any other number.
template <NumberRawValueEnum E>
[[nodiscard]] std::optional<E> fromRawValue(double number) {
    for (const E value : allCases<E>()) {
        if (rawValue(value) == number) return value;
    }
    return std::nullopt;
}

template <TextRawValueEnum E>
struct JsonCodec<E> {
    static Result<Json, EncodeError> encode(E value) { return Json(std::string(rawValue(value))); }
    static Result<E, DecodeError> decode(const Json& json) {
        if (!json.is_string()) {
            return fail(DecodeError{"", "expected a string, found " + describeJson(json)});
        }
        if (auto value = fromRawValue<E>(json.get_ref<const std::string&>())) return *value;
        return fail(DecodeError{"", "unknown raw value " + describeJson(json)});
    }
};

template <NumberRawValueEnum E>
struct JsonCodec<E> {
    static Result<Json, EncodeError> encode(E value) { return Json(rawValue(value)); }
    static Result<E, DecodeError> decode(const Json& json) {
        if (!json.is_number()) {
            return fail(DecodeError{"", "expected a number, found " + describeJson(json)});
        }
        if (auto value = fromRawValue<E>(json.get<double>())) return *value;
        return fail(DecodeError{"", "unknown raw value " + describeJson(json)});
    }
};

}  // namespace velora
