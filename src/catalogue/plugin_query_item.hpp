#pragma once

// Thread-safety: a plain value; copied freely between threads.

#include <optional>
#include <string>

namespace velora {

// One query item of a command URL to the companion plug-in. An item without value is
// written as its name alone, which the plug-in reads differently from an empty value.
struct PluginQueryItem final {
    std::string name;
    std::optional<std::string> value;

    bool operator==(const PluginQueryItem&) const = default;
};

}  // namespace velora
