#pragma once

// Thread-safety: pure functions; any thread.
//
// The files an older form of the application exported: a property list (binary or XML)
// whose top level is a dictionary holding, under "keyPairs", a dictionary of the older
// form's entries.

#include <optional>
#include <string>
#include <string_view>

#include "platform/property_value.hpp"
#include "support/result.hpp"

namespace velora {

// The "keyPairs" entries; none for a property list of another shape; the parser's error
// when the bytes are no property list (or one nested or shared beyond the input limits).
// Only numbers, Booleans and data are kept: the conversion reads nothing else.
[[nodiscard]] Result<std::optional<PropertyDictionary>, std::string> readOlderKeyPairs(
    std::string_view bytes);

}  // namespace velora
