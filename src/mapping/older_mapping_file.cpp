#include "mapping/older_mapping_file.hpp"

#include "platform/plist/plist_handle.hpp"

namespace velora {
namespace {

// The older form kept numbers, Booleans and data (archived shortcuts) as entries; text,
// arrays, dictionaries, dates and UIDs are never read by the conversion and are left out.
std::optional<PropertyValue> entryValue(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN:
        case PLIST_UINT:
        case PLIST_REAL:
        case PLIST_DATA: {
            auto value = propertyValueOfPlist(node);
            if (!value) return std::nullopt;
            return std::move(*value);
        }
        default:
            return std::nullopt;
    }
}

PropertyDictionary entriesOf(plist_t keyPairs) {
    PropertyDictionary entries;
    forEachDictionaryEntry(keyPairs, [&](std::string_view key, plist_t item) {
        if (auto value = entryValue(item))
            entries.insert_or_assign(std::string(key), std::move(*value));
    });
    return entries;
}

}  // namespace

Result<std::optional<PropertyDictionary>, std::string> readOlderKeyPairs(std::string_view bytes) {
    const auto root = readPlist(bytes);
    if (!root) return fail(root.error());
    if (plist_get_node_type(root->get()) != PLIST_DICT) return std::optional<PropertyDictionary>{};
    plist_t keyPairs = plist_dict_get_item(root->get(), "keyPairs");
    if (!keyPairs || plist_get_node_type(keyPairs) != PLIST_DICT) {
        return std::optional<PropertyDictionary>{};
    }
    return std::optional<PropertyDictionary>{entriesOf(keyPairs)};
}

}  // namespace velora
