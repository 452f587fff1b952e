#pragma once

// Thread-safety: pure functions; any thread.
//
// Reads the shortcuts an older form of the application archived into its user defaults:
// keyed archives (binary or XML property lists) whose root object is a shortcut of the
// shortcut package, holding the integers "KeyCode" and "ModifierFlags".

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "catalogue/shortcut.hpp"

namespace velora {

struct KeyedArchiveReader final {
    // The class name the shortcut package archived its shortcuts under; an archive whose
    // root object is of any other class (a subclass included) is not read.
    static constexpr std::string_view shortcutClassName = "MASShortcut";
    // Archived shortcuts are a few hundred bytes; anything much larger is not one.
    static constexpr std::size_t maximumArchiveSize = 64 * 1024;
};

// The archived shortcut with its flags reduced to Shift, Control, Option and Command; none
// when the data is not a keyed archive, its root is missing or of another class, or either
// integer is missing.
[[nodiscard]] std::optional<Shortcut> readArchivedShortcut(std::span<const std::uint8_t> data);

}  // namespace velora
