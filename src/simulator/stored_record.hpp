#pragma once

// Thread-safety: pure functions.
//
// The records a scenario stores, by their user defaults key: "Settings" or a kind's prefix
// followed by a case's raw value ("Slider - exposure", "CheckBox - Invert Selected Mask").

#include <string>
#include <string_view>

#include "catalogue/json_codec.hpp"

namespace velora {

class ConfigurationStore;

// The record as stored (compact JSON text), once it decodes as the key's record type. The
// settings may be given in part: missing members keep their defaults.
[[nodiscard]] Result<std::string, DecodeError> storedRecordText(std::string_view key,
                                                                const Json& record);

// Assigns a record given as storedRecordText made it to its holder in the store, as the
// settings window would. False when the key or the text is not a record's.
bool assignStoredRecord(ConfigurationStore& store, std::string_view key, std::string_view text);

}  // namespace velora
