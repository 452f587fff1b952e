#pragma once

// Thread-safety: a handle owned by one thread at a time; the functions are pure.
//
// Ownership of libplist values and of the text libplist hands out, and the one way every
// reader turns bytes into libplist values and those into PropertyValue.

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <plist/plist.h>

#include "platform/plist/property_list_guards.hpp"
#include "platform/property_value.hpp"
#include "support/result.hpp"

namespace velora {

struct PlistFree final {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

struct MallocFree final {
    void operator()(void* memory) const { std::free(memory); }
};
template <class T>
using MallocPtr = std::unique_ptr<T, MallocFree>;

// Visits the entries of a libplist dictionary in order, as (key, node); the key lives for
// the call only. A visitor that answers a Boolean stops the walk with false, and the walk then
// answers false; otherwise it answers true.
template <class Visit>
bool forEachDictionaryEntry(plist_t dictionary, Visit visit) {
    plist_dict_iter rawIter = nullptr;
    plist_dict_new_iter(dictionary, &rawIter);
    const MallocPtr<void> iter(rawIter);
    for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(dictionary, iter.get(), &rawKey, &item);
        const MallocPtr<char> key(rawKey);
        if (!item || !key) return true;
        if constexpr (std::is_same_v<decltype(visit(std::string_view(), item)), bool>) {
            if (!visit(std::string_view(key.get()), item)) return false;
        } else {
            visit(std::string_view(key.get()), item);
        }
    }
}

// The property list in `bytes` (binary or XML) once it passed the guards; why not
// otherwise ("not a property list" when libplist cannot read it).
[[nodiscard]] Result<PlistPtr, std::string> readPlist(std::string_view bytes,
                                                      PropertyListLimits limits = {});

// The value of a libplist node, nested values included. Fails for a UID or a node type
// PropertyValue has no place for, for a value this libplist cannot read exactly (an integer
// above the signed 64-bit range; with libplist 2.2, a date read at a limit of its 32 bits,
// which stands for any date beyond) and for values nested deeper than the limits allow;
// `where` names the node in the error ("/keyPairs/a[2]").
[[nodiscard]] Result<PropertyValue, std::string> propertyValueOfPlist(
    plist_t node, const std::string& where = "", PropertyListLimits limits = {});

// A libplist node holding `value`. Fails for what libplist cannot hold exactly: text holding a
// NUL character, a date beyond the range this libplist writes (with 2.2, 32-bit seconds).
[[nodiscard]] Result<PlistPtr, std::string> plistOfPropertyValue(const PropertyValue& value,
                                                                 const std::string& where = "");

// The property list as a file keeps it: XML, or the binary form when only that keeps every
// value (a date with fractions of a second; XML keeps whole seconds). Checked to read back
// through readPlist; fails when neither form does.
[[nodiscard]] Result<std::string, std::string> propertyListBytes(plist_t root);

}  // namespace velora
