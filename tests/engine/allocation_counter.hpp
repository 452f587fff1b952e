#pragma once

// Counts every allocation made through the global operator new of the executable that
// links allocation_counter.cpp (which replaces it).

#include <cstddef>

namespace velora::testing {

[[nodiscard]] std::size_t allocationCount();

}  // namespace velora::testing
