#pragma once

// Thread-safety: a handle owned by one thread at a time; the functions are pure.
//
// Ownership of libplist values and of the text libplist hands out, and the one way every
// reader turns bytes into libplist values and those into PropertyValue.

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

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

// The property list in `bytes` (binary or XML) once it passed the guards; why not
// otherwise ("not a property list" when libplist cannot read it).
[[nodiscard]] Result<PlistPtr, std::string> readPlist(std::string_view bytes,
                                                      PropertyListLimits limits = {});

// The value of a libplist node, nested values included. Fails for a UID or a node type
// PropertyValue has no place for, and for values nested deeper than the limits allow;
// `where` names the node in the error ("/keyPairs/a[2]").
[[nodiscard]] Result<PropertyValue, std::string> propertyValueOfPlist(
    plist_t node, const std::string& where = "", PropertyListLimits limits = {});

}  // namespace velora
