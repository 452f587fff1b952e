#pragma once

// Thread-safety: pure functions.
//
// Property-list text to and from PropertyValue, with libplist.

#include <string>
#include <string_view>

#include "platform/property_value.hpp"
#include "support/result.hpp"

namespace velora {

// Reads an XML or binary property list whose root is a dictionary. The error says what is
// wrong ("not a property list", "the root is not a dictionary", "unsupported value (UID)
// at \"key\"").
[[nodiscard]] Result<PropertyDictionary, std::string> parsePropertyList(std::string_view bytes);

// The dictionary as an XML property list. Dates keep whole seconds.
[[nodiscard]] std::string xmlPropertyList(const PropertyDictionary& dictionary);

}  // namespace velora
