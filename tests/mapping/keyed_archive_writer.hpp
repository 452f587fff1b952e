#pragma once

// The tests' own keyed-archive writer: an archive whose root object is a shortcut, in the
// layout the older form wrote ("$archiver", "$version", "$top" with "root", "$objects"
// starting with "$null"), with knobs to break it in the ways the reader must survive.

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "mapping/keyed_archive_reader.hpp"
#include "platform/property_value.hpp"

namespace velora::testing {

enum class ArchiveFormat { binary, xml };

struct ArchivedShortcut {
    std::int64_t keyCode = 14;
    std::int64_t modifierFlags = 0x120000;
    std::string className{KeyedArchiveReader::shortcutClassName};
    bool withKeyCode = true;
    bool withModifierFlags = true;
    bool withRoot = true;
    std::uint64_t rootReference = 1;
};

inline PropertyData bytesOf(plist_t root, ArchiveFormat format) {
    char* raw = nullptr;
    std::uint32_t length = 0;
    if (format == ArchiveFormat::binary) {
        plist_to_bin(root, &raw, &length);
    } else {
        plist_to_xml(root, &raw, &length);
    }
    PropertyData data(raw, raw + length);
    std::free(raw);
    plist_free(root);
    return data;
}

inline PropertyData keyedArchive(const ArchivedShortcut& spec, ArchiveFormat format) {
    plist_t shortcut = plist_new_dict();
    plist_dict_set_item(shortcut, "$class", plist_new_uid(2));
    if (spec.withKeyCode) {
        plist_dict_set_item(shortcut, "KeyCode",
                            plist_new_uint(static_cast<std::uint64_t>(spec.keyCode)));
    }
    if (spec.withModifierFlags) {
        plist_dict_set_item(shortcut, "ModifierFlags",
                            plist_new_uint(static_cast<std::uint64_t>(spec.modifierFlags)));
    }
    plist_t classes = plist_new_array();
    plist_array_append_item(classes, plist_new_string(spec.className.c_str()));
    plist_array_append_item(classes, plist_new_string("NSObject"));
    plist_t shortcutClass = plist_new_dict();
    plist_dict_set_item(shortcutClass, "$classname", plist_new_string(spec.className.c_str()));
    plist_dict_set_item(shortcutClass, "$classes", classes);

    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_array_append_item(objects, shortcut);
    plist_array_append_item(objects, shortcutClass);

    plist_t top = plist_new_dict();
    if (spec.withRoot) plist_dict_set_item(top, "root", plist_new_uid(spec.rootReference));

    plist_t archive = plist_new_dict();
    plist_dict_set_item(archive, "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(archive, "$version", plist_new_uint(100000));
    plist_dict_set_item(archive, "$top", top);
    plist_dict_set_item(archive, "$objects", objects);
    return bytesOf(archive, format);
}

inline PropertyData keyedArchive(std::int64_t keyCode, std::uint64_t modifierFlags,
                                 ArchiveFormat format = ArchiveFormat::binary) {
    ArchivedShortcut spec;
    spec.keyCode = keyCode;
    spec.modifierFlags = static_cast<std::int64_t>(modifierFlags);
    return keyedArchive(spec, format);
}

}  // namespace velora::testing
