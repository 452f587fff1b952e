#include "catalogue/json_codec.hpp"

#include <cmath>
#include <limits>

namespace velora {
namespace {

std::string joinedPath(std::string_view head, const std::string& tail) {
    if (tail.empty()) return std::string(head);
    if (tail.front() == '[') return std::string(head) + tail;
    return std::string(head) + "." + tail;
}

std::string withMessage(const std::string& path, const std::string& message) {
    return path.empty() ? message : path + ": " + message;
}

DecodeError wrongType(std::string_view expected, const Json& json) {
    return DecodeError{"", "expected " + std::string(expected) + ", found " + describeJson(json)};
}

}  // namespace

std::string DecodeError::text() const {
    return withMessage(path, message);
}

DecodeError DecodeError::inMember(std::string_view member) const {
    return DecodeError{joinedPath(member, path), message};
}

DecodeError DecodeError::atIndex(std::size_t index) const {
    return DecodeError{joinedPath("[" + std::to_string(index) + "]", path), message};
}

std::string EncodeError::text() const {
    return withMessage(path, message);
}

EncodeError EncodeError::inMember(std::string_view member) const {
    return EncodeError{joinedPath(member, path), message};
}

EncodeError EncodeError::atIndex(std::size_t index) const {
    return EncodeError{joinedPath("[" + std::to_string(index) + "]", path), message};
}

Result<std::string, EncodeError> jsonText(const Json& json) {
    try {
        return json.dump();
    } catch (const Json::exception&) {
        // The library refuses text that is not valid UTF-8; so do we, rather than store
        // a record that could not be read back as written.
        return fail(EncodeError{"", "contains text that is not valid UTF-8"});
    }
}

Result<void, DecodeError> checkJsonNesting(std::string_view text, std::size_t maximumDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maximumDepth) {
                return fail(DecodeError{"", "values are nested more than " +
                                                std::to_string(maximumDepth) + " levels deep"});
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return {};
}

Result<Json, DecodeError> parseJsonText(std::string_view text) {
    if (auto nesting = checkJsonNesting(text); !nesting) return fail(nesting.error());
    try {
        Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (json.is_discarded()) return fail(DecodeError{"", "is not valid JSON"});
        return json;
    } catch (const Json::exception&) {
        return fail(DecodeError{"", "is not valid JSON"});
    }
}

namespace {

// Appends the value's compact text until `text` holds more than `budget` characters;
// containers are walked only as far as the budget reaches, so the depth of the recursion
// is bounded by the budget too (every level adds at least one character).
void appendJson(std::string& text, const Json& json, std::size_t budget) {
    if (text.size() > budget) return;
    if (json.is_array()) {
        text += '[';
        bool first = true;
        for (const auto& item : json) {
            if (text.size() > budget) return;
            if (!first) text += ',';
            first = false;
            appendJson(text, item, budget);
        }
        text += ']';
    } else if (json.is_object()) {
        text += '{';
        bool first = true;
        for (const auto& [key, item] : json.items()) {
            if (text.size() > budget) return;
            if (!first) text += ',';
            first = false;
            text += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
            text += ':';
            appendJson(text, item, budget);
        }
        text += '}';
    } else {
        text += json.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace

std::string describeJson(const Json& json) {
    constexpr std::size_t maximumLength = 40;
    std::string text;
    appendJson(text, json, maximumLength);
    if (text.size() > maximumLength) text = text.substr(0, maximumLength) + "...";
    return text;
}

Result<bool, DecodeError> JsonCodec<bool>::decode(const Json& json) {
    if (!json.is_boolean()) return fail(wrongType("a boolean", json));
    return json.get<bool>();
}

Result<Json, EncodeError> JsonCodec<double>::encode(double value) {
    if (!std::isfinite(value)) {
        return fail(EncodeError{"", "the number " + std::to_string(value) + " is not finite"});
    }
    return Json(value);
}

Result<double, DecodeError> JsonCodec<double>::decode(const Json& json) {
    if (!json.is_number()) return fail(wrongType("a number", json));
    return json.get<double>();
}

Result<std::int64_t, DecodeError> JsonCodec<std::int64_t>::decode(const Json& json) {
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return fail(DecodeError{"", "the integer " + describeJson(json) + " is too large"});
        }
        return static_cast<std::int64_t>(value);
    }
    if (json.is_number_integer()) return json.get<std::int64_t>();
    return fail(wrongType("an integer", json));
}

Result<std::uint64_t, DecodeError> JsonCodec<std::uint64_t>::decode(const Json& json) {
    if (json.is_number_unsigned()) return json.get<std::uint64_t>();
    if (json.is_number_integer()) {
        return fail(DecodeError{"", "expected an unsigned integer, found " + describeJson(json)});
    }
    return fail(wrongType("an unsigned integer", json));
}

Result<std::string, DecodeError> JsonCodec<std::string>::decode(const Json& json) {
    if (!json.is_string()) return fail(wrongType("a string", json));
    return json.get<std::string>();
}

Result<void, DecodeError> expectObject(const Json& json) {
    if (!json.is_object()) return fail(wrongType("an object", json));
    return {};
}

}  // namespace velora
