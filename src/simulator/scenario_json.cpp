#include "simulator/scenario_json.hpp"

#include <algorithm>

namespace velora::scenario_json {

namespace {

DecodeError at(std::string_view key, std::string message) {
    return DecodeError{std::string(key), std::move(message)};
}

const Json* present(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

}  // namespace

Result<void, DecodeError> expectMembers(const Json& json,
                                        std::initializer_list<std::string_view> allowed) {
    if (!json.is_object()) {
        return fail(DecodeError{"", "expected an object, found " + describeJson(json)});
    }
    for (const auto& [key, value] : json.items()) {
        if (std::ranges::find(allowed, std::string_view(key)) == allowed.end()) {
            return fail(at(key, "is not a member this object takes"));
        }
    }
    return {};
}

Result<const Json*, DecodeError> requiredMember(const Json& object, std::string_view key) {
    const auto* value = present(object, key);
    if (!value) return fail(at(key, "is missing"));
    return value;
}

Result<std::optional<std::string>, DecodeError> optionalText(const Json& object,
                                                             std::string_view key) {
    const auto* value = present(object, key);
    if (!value) return std::optional<std::string>();
    if (!value->is_string()) {
        return fail(at(key, "expected a text, found " + describeJson(*value)));
    }
    return std::optional<std::string>(value->get<std::string>());
}

Result<std::string, DecodeError> requiredText(const Json& object, std::string_view key) {
    auto text = optionalText(object, key);
    if (!text) return fail(text.error());
    if (!*text) return fail(at(key, "is missing"));
    return std::move(**text);
}

Result<std::optional<bool>, DecodeError> optionalBoolean(const Json& object, std::string_view key) {
    const auto* value = present(object, key);
    if (!value) return std::optional<bool>();
    if (!value->is_boolean()) {
        return fail(at(key, "expected true or false, found " + describeJson(*value)));
    }
    return std::optional<bool>(value->get<bool>());
}

Result<std::optional<std::int64_t>, DecodeError> optionalInteger(const Json& object,
                                                                 std::string_view key,
                                                                 std::int64_t minimum,
                                                                 std::int64_t maximum) {
    const auto* value = present(object, key);
    if (!value) return std::optional<std::int64_t>();
    const auto range =
        "an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum);
    const bool integral = value->is_number_integer();
    if (!integral) return fail(at(key, "expected " + range + ", found " + describeJson(*value)));
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() > static_cast<std::uint64_t>(maximum)) {
        return fail(at(key, "expected " + range + ", found " + describeJson(*value)));
    }
    const auto number = value->get<std::int64_t>();
    if (number < minimum || number > maximum) {
        return fail(at(key, "expected " + range + ", found " + describeJson(*value)));
    }
    return std::optional<std::int64_t>(number);
}

Result<std::int64_t, DecodeError> requiredInteger(const Json& object, std::string_view key,
                                                  std::int64_t minimum, std::int64_t maximum) {
    auto number = optionalInteger(object, key, minimum, maximum);
    if (!number) return fail(number.error());
    if (!*number) return fail(at(key, "is missing"));
    return **number;
}

Result<std::optional<std::uint64_t>, DecodeError> optionalUnsigned(const Json& object,
                                                                   std::string_view key) {
    const auto* value = present(object, key);
    if (!value) return std::optional<std::uint64_t>();
    if (value->is_number_unsigned())
        return std::optional<std::uint64_t>(value->get<std::uint64_t>());
    return fail(at(key, "expected an unsigned integer, found " + describeJson(*value)));
}

}  // namespace velora::scenario_json
