#include "mapping/older_mapping_file.hpp"

#include <cstdlib>
#include <limits>
#include <memory>

#include <plist/plist.h>

#include "mapping/input_limits.hpp"

namespace velora {
namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct CFree {
    void operator()(void* memory) const { std::free(memory); }
};
using CString = std::unique_ptr<char, CFree>;

std::optional<PropertyValue> propertyValue(plist_t node);

PropertyDictionary dictionaryOf(plist_t node) {
    PropertyDictionary dictionary;
    plist_dict_iter rawIter = nullptr;
    plist_dict_new_iter(node, &rawIter);
    const std::unique_ptr<void, CFree> iter(rawIter);
    for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter.get(), &rawKey, &item);
        const CString key(rawKey);
        if (!item || !key) break;
        if (auto value = propertyValue(item))
            dictionary.insert_or_assign(key.get(), std::move(*value));
    }
    return dictionary;
}

PropertyArray arrayOf(plist_t node) {
    PropertyArray array;
    const auto size = plist_array_get_size(node);
    for (std::uint32_t i = 0; i < size; ++i) {
        if (auto value = propertyValue(plist_array_get_item(node, i)))
            array.push_back(std::move(*value));
    }
    return array;
}

// Nesting is bounded by the input limits checked before parsing, so recursion is safe.
std::optional<PropertyValue> propertyValue(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return PropertyValue(value != 0);
        }
        case PLIST_UINT: {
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
            const CString text(raw);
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
            return PropertyValue(arrayOf(node));
        case PLIST_DICT:
            return PropertyValue(dictionaryOf(node));
        default:
            return std::nullopt;
    }
}

}  // namespace

Result<std::optional<PropertyDictionary>, std::string> readOlderKeyPairs(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return fail(std::string("the property list is too large"));
    }
    if (auto shape = checkPropertyListShape(bytes); !shape) return fail(shape.error());
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    const PlistPtr root(raw);
    if (!root) return fail(std::string("not a property list"));
    if (plist_get_node_type(root.get()) != PLIST_DICT) return std::optional<PropertyDictionary>{};
    plist_t keyPairs = plist_dict_get_item(root.get(), "keyPairs");
    if (!keyPairs || plist_get_node_type(keyPairs) != PLIST_DICT) {
        return std::optional<PropertyDictionary>{};
    }
    return std::optional<PropertyDictionary>{dictionaryOf(keyPairs)};
}

}  // namespace velora
