#pragma once

// Thread-safety: constant catalogue data; any thread.

#include <cstdint>
#include <string_view>

#include "catalogue/actionable.hpp"
#include "catalogue/enum_cases.hpp"
#include "catalogue/shortcut_configuration.hpp"

namespace velora {

// Plain keys a shortcut sends to Lightroom. `returnKey` has the raw value "return" (the
// case cannot be named after a keyword) and the title "Enter".
enum class LRKey { returnKey };

template <>
struct EnumCases<LRKey> {
    static constexpr auto all = sequentialCases<LRKey, 1>();
};

[[nodiscard]] std::string_view rawValue(LRKey key);
[[nodiscard]] std::string_view title(LRKey key);
// The virtual key code posted, pressed and released without modifiers.
[[nodiscard]] std::int64_t keyCode(LRKey key);

template <>
struct ActionableTraits<LRKey> {
    using Configuration = LRShortcutConfiguration;
    static constexpr std::string_view kindName = "LRKey";
    static constexpr std::string_view storageKeyPrefix = "Key - ";
};

}  // namespace velora
