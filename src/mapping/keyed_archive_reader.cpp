#include "mapping/keyed_archive_reader.hpp"

#include <string>

#include "platform/plist/plist_handle.hpp"

namespace velora {
namespace {

// The reference of a UID node, or of its XML spelling {"CF$UID": n}.
std::optional<std::uint64_t> uidValue(plist_t node) {
    if (!node) return std::nullopt;
    if (plist_get_node_type(node) == PLIST_UID) {
        std::uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return value;
    }
    if (plist_get_node_type(node) == PLIST_DICT && plist_dict_get_size(node) == 1) {
        plist_t inner = plist_dict_get_item(node, "CF$UID");
        if (inner && plist_get_node_type(inner) == PLIST_UINT) {
            std::uint64_t value = 0;
            plist_get_uint_val(inner, &value);
            return value;
        }
    }
    return std::nullopt;
}

// Read through its pointer and length: libplist's copying reader aborts on text that
// holds a NUL character.
std::optional<std::string> stringValue(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (!text) return std::nullopt;
    return std::string(text, length);
}

std::optional<std::int64_t> integerMember(plist_t object, const char* key) {
    plist_t node = plist_dict_get_item(object, key);
    if (!node || plist_get_node_type(node) != PLIST_UINT) return std::nullopt;
    std::uint64_t value = 0;
    plist_get_uint_val(node, &value);
    // Archived integers are signed; libplist keeps their 64 bits unsigned.
    return static_cast<std::int64_t>(value);
}

// The object an archive's reference points at in "$objects".
plist_t resolve(plist_t objects, plist_t reference) {
    const auto index = uidValue(reference);
    if (!index || *index >= plist_array_get_size(objects)) return nullptr;
    return plist_array_get_item(objects, static_cast<std::uint32_t>(*index));
}

bool isDictionary(plist_t node) {
    return node && plist_get_node_type(node) == PLIST_DICT;
}

std::optional<Shortcut> shortcutOfArchive(plist_t archive) {
    if (!isDictionary(archive)) return std::nullopt;
    plist_t objects = plist_dict_get_item(archive, "$objects");
    plist_t top = plist_dict_get_item(archive, "$top");
    if (!objects || plist_get_node_type(objects) != PLIST_ARRAY || !isDictionary(top)) {
        return std::nullopt;
    }
    plist_t root = resolve(objects, plist_dict_get_item(top, "root"));
    if (!isDictionary(root)) return std::nullopt;
    plist_t rootClass = resolve(objects, plist_dict_get_item(root, "$class"));
    if (!isDictionary(rootClass)) return std::nullopt;
    if (stringValue(plist_dict_get_item(rootClass, "$classname")) !=
        KeyedArchiveReader::shortcutClassName) {
        return std::nullopt;
    }
    const auto keyCode = integerMember(root, "KeyCode");
    const auto modifierFlags = integerMember(root, "ModifierFlags");
    if (!keyCode || !modifierFlags) return std::nullopt;
    return Shortcut(*keyCode, reducedToModifiers(static_cast<std::uint64_t>(*modifierFlags)));
}

}  // namespace

std::optional<Shortcut> readArchivedShortcut(std::span<const std::uint8_t> data) {
    if (data.empty() || data.size() > KeyedArchiveReader::maximumArchiveSize) return std::nullopt;
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    const auto archive = readPlist(bytes);
    if (!archive) return std::nullopt;
    return shortcutOfArchive(archive->get());
}

}  // namespace velora
