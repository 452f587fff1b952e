#pragma once

// Thread-safety: pure functions; any thread.
//
// What every reader of property lists checks before libplist sees the bytes: the user
// defaults file, mapping files of the older form and the shortcuts archived inside them.
// libplist recurses into nested values, copies a shared value once for every reference to
// it, asserts on dictionary keys that are not text and takes time that grows with the
// square of the entries of an XML list, so a hostile file of a few hundred bytes could
// otherwise exhaust the stack or the memory, or abort the process. Each check answers why
// the bytes were refused.

#include <cstddef>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace velora {

struct PropertyListLimits final {
    // Arrays and dictionaries nested in one another, the outermost counting 1.
    std::size_t maximumDepth = 64;
    // Everything the application stores is some tens of kilobytes.
    std::size_t maximumBytes = 4 * 1024 * 1024;
};

// A property list, binary or XML, that libplist may read: no larger and nested no deeper
// than the limits, and, for the binary form, with every object reference inside the file,
// no object holding itself, text for every dictionary key, and no more values once every
// shared reference is copied out than the file has bytes.
[[nodiscard]] Result<void, std::string> checkPropertyListShape(std::string_view bytes,
                                                               PropertyListLimits limits = {});

}  // namespace velora
