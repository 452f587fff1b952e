#include "platform/plist/property_list_codec.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/plist/plist_handle.hpp"

namespace velora {

namespace {

Result<PropertyValue, std::string> convert(plist_t node, const std::string& where,
                                           std::size_t depth, const PropertyListLimits& limits);

Result<PropertyValue, std::string> fromDictionary(plist_t node, const std::string& where,
                                                  std::size_t depth,
                                                  const PropertyListLimits& limits) {
    PropertyDictionary dictionary;
    plist_dict_iter rawIter = nullptr;
    plist_dict_new_iter(node, &rawIter);
    const MallocPtr<void> iter(rawIter);
    for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter.get(), &rawKey, &item);
        const MallocPtr<char> key(rawKey);
        if (!item || !key) break;
        auto value = convert(item, where + "/" + key.get(), depth, limits);
        if (!value) return fail(value.error());
        dictionary.insert_or_assign(key.get(), std::move(*value));
    }
    return PropertyValue(std::move(dictionary));
}

Result<PropertyValue, std::string> fromArray(plist_t node, const std::string& where,
                                             std::size_t depth, const PropertyListLimits& limits) {
    PropertyArray array;
    const auto size = plist_array_get_size(node);
    for (std::uint32_t i = 0; i < size; ++i) {
        auto value = convert(plist_array_get_item(node, i), where + "[" + std::to_string(i) + "]",
                             depth, limits);
        if (!value) return fail(value.error());
        array.push_back(std::move(*value));
    }
    return PropertyValue(std::move(array));
}

Result<PropertyValue, std::string> convert(plist_t node, const std::string& where,
                                           std::size_t depth, const PropertyListLimits& limits) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return PropertyValue(value != 0);
        }
        case PLIST_UINT: {
            // libplist keeps integers as 64 unsigned bits; property-list integers are signed.
            std::uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return PropertyValue(static_cast<std::int64_t>(value));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return PropertyValue(value);
        }
        case PLIST_STRING: {
            // Through pointer and length: libplist's copying reader asserts on text that
            // holds a NUL character.
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return PropertyValue(text ? std::string(text, length) : std::string());
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const auto* bytes =
                reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
            return PropertyValue(PropertyData(bytes, bytes + length));
        }
        case PLIST_DATE: {
            std::int32_t seconds = 0;
            std::int32_t microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            return PropertyValue(PropertyDate{seconds + microseconds / 1e6});
        }
        case PLIST_ARRAY:
        case PLIST_DICT:
            if (depth >= limits.maximumDepth) {
                return fail("values are nested more than " + std::to_string(limits.maximumDepth) +
                            " levels deep at \"" + where + "\"");
            }
            if (plist_get_node_type(node) == PLIST_ARRAY) {
                return fromArray(node, where, depth + 1, limits);
            }
            return fromDictionary(node, where, depth + 1, limits);
        default:
            return fail("unsupported value at \"" + where + "\"");
    }
}

PlistPtr toPlist(const PropertyValue& value);

struct ToPlist {
    plist_t operator()(bool v) const { return plist_new_bool(v ? 1 : 0); }
    plist_t operator()(std::int64_t v) const {
        return plist_new_uint(static_cast<std::uint64_t>(v));
    }
    plist_t operator()(double v) const { return plist_new_real(v); }
    plist_t operator()(const std::string& v) const { return plist_new_string(v.c_str()); }
    plist_t operator()(const PropertyData& v) const {
        return plist_new_data(reinterpret_cast<const char*>(v.data()), v.size());
    }
    plist_t operator()(const PropertyDate& v) const {
        const auto seconds = std::floor(v.secondsSinceReferenceDate);
        // libplist keeps 32-bit seconds: a date outside them cannot be written (the writer
        // then sees it does not read back and leaves it out).
        if (!(seconds >= std::numeric_limits<std::int32_t>::min() &&
              seconds <= std::numeric_limits<std::int32_t>::max())) {
            return plist_new_date(0, 0);
        }
        const auto microseconds = std::lround((v.secondsSinceReferenceDate - seconds) * 1e6);
        return plist_new_date(static_cast<std::int32_t>(seconds),
                              static_cast<std::int32_t>(microseconds));
    }
    plist_t operator()(const PropertyArray& v) const {
        auto array = plist_new_array();
        for (const auto& item : v) plist_array_append_item(array, toPlist(item).release());
        return array;
    }
    plist_t operator()(const PropertyDictionary& v) const {
        auto dictionary = plist_new_dict();
        for (const auto& [key, item] : v) {
            plist_dict_set_item(dictionary, key.c_str(), toPlist(item).release());
        }
        return dictionary;
    }
};

PlistPtr toPlist(const PropertyValue& value) {
    return PlistPtr(std::visit(ToPlist{}, value.storage()));
}

}  // namespace

Result<PlistPtr, std::string> readPlist(std::string_view bytes, PropertyListLimits limits) {
    if (auto shape = checkPropertyListShape(bytes, limits); !shape) return fail(shape.error());
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    if (!raw) return fail(std::string("not a property list"));
    return PlistPtr(raw);
}

Result<PropertyValue, std::string> propertyValueOfPlist(plist_t node, const std::string& where,
                                                        PropertyListLimits limits) {
    return convert(node, where, 0, limits);
}

Result<PropertyDictionary, std::string> parsePropertyList(std::string_view bytes) {
    auto root = readPlist(bytes);
    if (!root) return fail(root.error());
    if (plist_get_node_type(root->get()) != PLIST_DICT) {
        return fail(std::string("the root is not a dictionary"));
    }
    auto value = propertyValueOfPlist(root->get());
    if (!value) return fail(value.error());
    return *value->as<PropertyDictionary>();
}

std::string xmlPropertyList(const PropertyDictionary& dictionary) {
    auto root = toPlist(PropertyValue(dictionary));
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &raw, &length);
    std::string xml(raw ? raw : "", raw ? length : 0);
    plist_to_xml_free(raw);
    return xml;
}

}  // namespace velora
