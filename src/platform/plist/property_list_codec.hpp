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

// Whether this build's libplist reads and writes dates in 64 bits (2.3 and later); 2.2 reads
// them in 32, and a date at either limit is then not read.
[[nodiscard]] bool propertyListDatesAre64Bit();

// The dictionary as an XML property list. Dates keep whole seconds.
[[nodiscard]] std::string xmlPropertyList(const PropertyDictionary& dictionary);

}  // namespace velora
