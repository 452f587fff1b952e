#pragma once

// Thread-safety: pure functions; any thread.
//
// Limits on what the mapping file import and the keyed-archive reader hand to their
// parsers. Mapping files, older property-list exports and archived shortcuts are small
// (an export of everything bound is some tens of kilobytes, an archived shortcut a few
// hundred bytes), while both parsers recurse into nested values and the property-list
// parser copies a value once for every reference to it, so a hostile file of a few
// kilobytes could otherwise exhaust the stack or the memory. Each check answers why a
// text was refused.

#include <cstddef>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace velora {

struct InputLimits final {
    // Arrays and objects (dictionaries) nested in one another, the outermost counting 1.
    std::size_t maximumDepth = 64;
};

// JSON text whose arrays and objects nest no deeper than the limit. Brackets inside
// strings do not count; the text need not be valid JSON otherwise (the parser decides).
[[nodiscard]] Result<void, std::string> checkJsonNesting(std::string_view text,
                                                         InputLimits limits = {});

// A property list, binary or XML, that the parser may read: nested no deeper than the
// limit, and, for the binary form, with every object reference inside the file, no object
// holding itself, and no more values once every shared reference is copied out than the
// file has bytes.
[[nodiscard]] Result<void, std::string> checkPropertyListShape(std::string_view bytes,
                                                               InputLimits limits = {});

}  // namespace velora
