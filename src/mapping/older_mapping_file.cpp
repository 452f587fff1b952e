#include "mapping/older_mapping_file.hpp"

#include <limits>

#include "mapping/input_limits.hpp"
#include "mapping/plist_node.hpp"

namespace velora {
namespace {

// One entry's value. The older form kept numbers, Booleans and data (archived shortcuts)
// there; text, arrays, dictionaries and UIDs are never read by the conversion and are left
// out.
std::optional<PropertyValue> entryValue(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return PropertyValue(value != 0);
        }
        case PLIST_UINT: {
            // Property-list integers are signed; libplist keeps their 64 bits unsigned.
            std::uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return PropertyValue(static_cast<std::int64_t>(value));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return PropertyValue(value);
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const auto* bytes =
                reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
            return PropertyValue(PropertyData(bytes, bytes + length));
        }
        default:
            return std::nullopt;
    }
}

PropertyDictionary entriesOf(plist_t keyPairs) {
    PropertyDictionary entries;
    plist_dict_iter rawIter = nullptr;
    plist_dict_new_iter(keyPairs, &rawIter);
    const MallocPtr<void> iter(rawIter);
    for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(keyPairs, iter.get(), &rawKey, &item);
        const MallocPtr<char> key(rawKey);
        if (!item || !key) break;
        if (auto value = entryValue(item)) entries.insert_or_assign(key.get(), std::move(*value));
    }
    return entries;
}

}  // namespace

Result<std::optional<PropertyDictionary>, std::string> readOlderKeyPairs(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        return fail(std::string("the property list is too large"));
    }
    if (auto shape = checkPropertyListShape(bytes); !shape) return fail(shape.error());
    const auto root = parsePlist(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (!root) return fail(std::string("not a property list"));
    if (plist_get_node_type(root.get()) != PLIST_DICT) return std::optional<PropertyDictionary>{};
    plist_t keyPairs = plist_dict_get_item(root.get(), "keyPairs");
    if (!keyPairs || plist_get_node_type(keyPairs) != PLIST_DICT) {
        return std::optional<PropertyDictionary>{};
    }
    return std::optional<PropertyDictionary>{entriesOf(keyPairs)};
}

}  // namespace velora
