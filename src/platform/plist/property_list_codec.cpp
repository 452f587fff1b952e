#include "platform/plist/property_list_codec.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include <plist/plist.h>

namespace velora {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct CFree {
    void operator()(void* memory) const { std::free(memory); }
};
template <class T>
using CPtr = std::unique_ptr<T, CFree>;

Result<PropertyValue, std::string> fromPlist(plist_t node, const std::string& where);

Result<PropertyValue, std::string> fromDictionary(plist_t node, const std::string& where) {
    PropertyDictionary dictionary;
    plist_dict_iter rawIter = nullptr;
    plist_dict_new_iter(node, &rawIter);
    CPtr<void> iter(rawIter);
    for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter.get(), &rawKey, &item);
        CPtr<char> key(rawKey);
        if (!item || !key) break;
        auto value = fromPlist(item, where + "/" + key.get());
        if (!value) return fail(value.error());
        dictionary.insert_or_assign(key.get(), std::move(*value));
    }
    return PropertyValue(std::move(dictionary));
}

Result<PropertyValue, std::string> fromArray(plist_t node, const std::string& where) {
    PropertyArray array;
    const auto size = plist_array_get_size(node);
    for (std::uint32_t i = 0; i < size; ++i) {
        auto value =
            fromPlist(plist_array_get_item(node, i), where + "[" + std::to_string(i) + "]");
        if (!value) return fail(value.error());
        array.push_back(std::move(*value));
    }
    return PropertyValue(std::move(array));
}

Result<PropertyValue, std::string> fromPlist(plist_t node, const std::string& where) {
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
            char* raw = nullptr;
            plist_get_string_val(node, &raw);
            CPtr<char> text(raw);
            return PropertyValue(std::string(text ? text.get() : ""));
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
            return fromArray(node, where);
        case PLIST_DICT:
            return fromDictionary(node, where);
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

Result<PropertyDictionary, std::string> parsePropertyList(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return fail(std::string("the file is too large"));
    }
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    PlistPtr root(raw);
    if (!root) return fail(std::string("not a property list"));
    if (plist_get_node_type(root.get()) != PLIST_DICT) {
        return fail(std::string("the root is not a dictionary"));
    }
    auto value = fromDictionary(root.get(), "");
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
