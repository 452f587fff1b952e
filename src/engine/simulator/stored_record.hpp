#pragma once

// Thread-safety: pure functions.
//
// The records a scenario stores, by their user defaults key: "Settings" or a kind's prefix
// followed by a case's raw value ("Slider - exposure", "CheckBox - Invert Selected Mask").

#include <string>
#include <string_view>

#include "catalogue/json_codec.hpp"

namespace velora {

// The record as stored (compact JSON text), once it decodes as the key's record type. The
// settings may be given in part: missing members keep their defaults.
[[nodiscard]] Result<std::string, DecodeError> storedRecordText(std::string_view key,
                                                                const Json& record);

}  // namespace velora
