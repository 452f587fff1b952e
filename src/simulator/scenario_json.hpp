#pragma once

// Thread-safety: pure functions.
//
// Small readers for the members of a scenario's JSON objects. Each answers the value or a
// DecodeError whose path starts at the object read, so callers only add their own place.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/json_codec.hpp"

namespace velora::scenario_json {

// Fails at the first member whose name is not in `allowed` (a typo must not go unnoticed),
// or when the value is not an object.
[[nodiscard]] Result<void, DecodeError> expectMembers(
    const Json& json, std::initializer_list<std::string_view> allowed);

[[nodiscard]] Result<std::optional<std::string>, DecodeError> optionalText(const Json& object,
                                                                           std::string_view key);
[[nodiscard]] Result<std::string, DecodeError> requiredText(const Json& object,
                                                            std::string_view key);
[[nodiscard]] Result<std::optional<bool>, DecodeError> optionalBoolean(const Json& object,
                                                                       std::string_view key);
// A JSON integer from `minimum` to `maximum`.
[[nodiscard]] Result<std::optional<std::int64_t>, DecodeError> optionalInteger(
    const Json& object, std::string_view key, std::int64_t minimum, std::int64_t maximum);
[[nodiscard]] Result<std::int64_t, DecodeError> requiredInteger(const Json& object,
                                                                std::string_view key,
                                                                std::int64_t minimum,
                                                                std::int64_t maximum);
// A JSON integer from 0 to 2^64 - 1.
[[nodiscard]] Result<std::optional<std::uint64_t>, DecodeError> optionalUnsigned(
    const Json& object, std::string_view key);

// The member itself, or an error when it is missing (null counts as missing).
[[nodiscard]] Result<const Json*, DecodeError> requiredMember(const Json& object,
                                                              std::string_view key);

}  // namespace velora::scenario_json
