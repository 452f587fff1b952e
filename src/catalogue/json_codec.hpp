#pragma once

// Thread-safety: stateless; every function may be called from any thread.
//
// One codec shape for every record that is stored, exported or imported:
//
//   Result<Json, EncodeError> toJson(const T&)       fails for a value JSON cannot carry
//                                                     (a step that is NaN or infinite);
//   Result<T, DecodeError>    fromJson<T>(const Json&) fails for anything the record's
//                                                     JSON form rejects, naming the member.
//
// A type takes part by specialising JsonCodec<T> with the two static functions
// `encode` and `decode`. Nothing here throws: the JSON library's exceptions are caught
// at this boundary and turned into errors.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/result.hpp"

namespace velora {

using Json = nlohmann::json;

// Why a JSON value was not accepted. `path` names the member at fault from the document's
// top, members joined with "." and array elements written "[i]"
// (for example "decrementShortcut.keyCode"); it is empty when the document itself is wrong.
struct DecodeError final {
    std::string path;
    std::string message;

    // "path: message", or the message alone for the document itself.
    [[nodiscard]] std::string text() const;
    // The same error seen from the object that holds `member`.
    [[nodiscard]] DecodeError inMember(std::string_view member) const;
    // The same error seen from the array that holds element `index`.
    [[nodiscard]] DecodeError atIndex(std::size_t index) const;

    bool operator==(const DecodeError&) const = default;
};

// Why a value could not be written as JSON; `path` as for DecodeError.
struct EncodeError final {
    std::string path;
    std::string message;

    [[nodiscard]] std::string text() const;
    [[nodiscard]] EncodeError inMember(std::string_view member) const;
    [[nodiscard]] EncodeError atIndex(std::size_t index) const;

    bool operator==(const EncodeError&) const = default;
};

template <class T>
struct JsonCodec;

template <class T>
concept JsonCodable = requires(const T& value, const Json& json) {
    { JsonCodec<T>::encode(value) } -> std::same_as<Result<Json, EncodeError>>;
    { JsonCodec<T>::decode(json) } -> std::same_as<Result<T, DecodeError>>;
};

template <JsonCodable T>
[[nodiscard]] Result<Json, EncodeError> toJson(const T& value) {
    return JsonCodec<T>::encode(value);
}

template <JsonCodable T>
[[nodiscard]] Result<T, DecodeError> fromJson(const Json& json) {
    return JsonCodec<T>::decode(json);
}

// Compact JSON text (no indentation, members in insertion order), as stored in the user
// defaults and written to mapping files. Fails also for text that is not valid UTF-8.
[[nodiscard]] Result<std::string, EncodeError> jsonText(const Json& json);
// Arrays and objects nested in one another, the outermost counting 1, that parsed text may
// hold. Every record is a few levels deep; the limit keeps a hostile file from driving the
// recursion of the encoder, the decoders and error descriptions.
inline constexpr std::size_t maximumJsonDepth = 64;

// Fails when arrays and objects nest deeper than maximumJsonDepth. Brackets inside strings
// do not count; the text need not be valid JSON otherwise (the parser decides).
[[nodiscard]] Result<void, DecodeError> checkJsonNesting(
    std::string_view text, std::size_t maximumDepth = maximumJsonDepth);
// Parses JSON text; fails with an error at the empty path when it is not JSON or nests
// deeper than maximumJsonDepth.
[[nodiscard]] Result<Json, DecodeError> parseJsonText(std::string_view text);

template <JsonCodable T>
[[nodiscard]] Result<std::string, EncodeError> toJsonText(const T& value) {
    return toJson(value).and_then([](const Json& json) { return jsonText(json); });
}

template <JsonCodable T>
[[nodiscard]] Result<T, DecodeError> fromJsonText(std::string_view text) {
    return parseJsonText(text).and_then([](const Json& json) { return fromJson<T>(json); });
}

// ---- Primitive codecs -------------------------------------------------------------------

template <>
struct JsonCodec<bool> {
    static Result<Json, EncodeError> encode(bool value) { return Json(value); }
    static Result<bool, DecodeError> decode(const Json& json);
};

// Any JSON number reads as a double; NaN and infinities cannot be written.
template <>
struct JsonCodec<double> {
    static Result<Json, EncodeError> encode(double value);
    static Result<double, DecodeError> decode(const Json& json);
};

// Only JSON integers are accepted (14, not 14.0), within the type's range.
template <>
struct JsonCodec<std::int64_t> {
    static Result<Json, EncodeError> encode(std::int64_t value) { return Json(value); }
    static Result<std::int64_t, DecodeError> decode(const Json& json);
};

template <>
struct JsonCodec<std::uint64_t> {
    static Result<Json, EncodeError> encode(std::uint64_t value) { return Json(value); }
    static Result<std::uint64_t, DecodeError> decode(const Json& json);
};

template <>
struct JsonCodec<std::string> {
    static Result<Json, EncodeError> encode(const std::string& value) { return Json(value); }
    static Result<std::string, DecodeError> decode(const Json& json);
};

// ---- Building blocks for object records ---------------------------------------------------

// Succeeds for a JSON object, fails at the empty path otherwise.
[[nodiscard]] Result<void, DecodeError> expectObject(const Json& json);

// A member that may be missing: missing or null reads as empty; a present member must decode.
template <JsonCodable T>
[[nodiscard]] Result<std::optional<T>, DecodeError> decodeOptionalMember(const Json& object,
                                                                         std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::optional<T>{};
    auto decoded = fromJson<T>(*found);
    if (!decoded) return fail(decoded.error().inMember(key));
    return std::optional<T>{std::move(*decoded)};
}

// A member that must be present (a null counts as missing).
template <JsonCodable T>
[[nodiscard]] Result<T, DecodeError> decodeRequiredMember(const Json& object,
                                                          std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return fail(DecodeError{std::string(key), "is missing"});
    }
    auto decoded = fromJson<T>(*found);
    if (!decoded) return fail(decoded.error().inMember(key));
    return decoded;
}

// Writes `value` under `key` of `object`.
template <JsonCodable T>
[[nodiscard]] Result<void, EncodeError> encodeMember(Json& object, std::string_view key,
                                                     const T& value) {
    auto encoded = toJson(value);
    if (!encoded) return fail(encoded.error().inMember(key));
    object[std::string(key)] = std::move(*encoded);
    return {};
}

// Writes `value` under `key` when it is set; an empty optional leaves the member out.
template <JsonCodable T>
[[nodiscard]] Result<void, EncodeError> encodeOptionalMember(Json& object, std::string_view key,
                                                             const std::optional<T>& value) {
    if (!value) return {};
    return encodeMember(object, key, *value);
}

// An empty JSON object, the start of every record's encoding.
[[nodiscard]] inline Json emptyJsonObject() {
    return Json::object();
}

// A short, printable rendering of a JSON value for error messages: at most some forty
// characters, however large or deep the value.
[[nodiscard]] std::string describeJson(const Json& json);

}  // namespace velora
