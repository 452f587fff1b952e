#pragma once

// Thread-safety: main thread.

#include <cstdint>
#include <string>

#include "platform/user_defaults.hpp"
#include "ui/binding.hpp"

namespace velora {

// An integer kept in the user defaults under `key`: read once (the default when absent),
// written and synchronised at every change. The user defaults must outlive the binding.
[[nodiscard]] Binding<int> userDefaultsIntegerBinding(UserDefaults& defaults, std::string key,
                                                      int defaultValue);

}  // namespace velora
