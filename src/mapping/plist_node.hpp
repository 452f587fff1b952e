#pragma once

// Thread-safety: a handle owned by one thread at a time.
//
// Ownership of libplist values and of the text libplist hands out.

#include <cstdlib>
#include <memory>

#include <plist/plist.h>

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

// The property list in `bytes` (binary or XML), or null when libplist cannot read it.
// Check the input limits first: libplist recurses into nested values and copies shared ones.
[[nodiscard]] inline PlistPtr parsePlist(const char* bytes, std::uint32_t size) {
    plist_t raw = nullptr;
    plist_from_memory(bytes, size, &raw);
    return PlistPtr(raw);
}

}  // namespace velora
