#pragma once

// Thread-safety: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "catalogue/shortcut.hpp"
#include "catalogue/shortcut_validator.hpp"
#include "platform/alerts.hpp"
#include "support/result.hpp"

namespace velora {

// What a shortcut recorder asks of the rest of the system. The composition root fills it
// from the catalogue's formatter and validator and the mapping's in-use test.
struct RecorderServices final {
    // How a bound shortcut reads ("⌘⇧E").
    std::function<std::string(const Shortcut&)> displayText;
    // The name of a key, empty for a modifier key or a key without a name.
    std::function<std::string(std::int64_t keyCode)> keyName;
    // The symbols of held modifiers, in the order ⌃⌥⇧⌘.
    std::function<std::string(std::uint64_t modifierFlags)> modifierSymbols;
    // Whether any stored record of any actionable kind already holds the shortcut.
    std::function<bool(std::int64_t keyCode, std::uint64_t modifierFlags)> isShortcutInUse;
    // The title of what holds the shortcut ("Rotate Left"); empty when nothing or unknown.
    std::function<std::string(std::int64_t keyCode, std::uint64_t modifierFlags)> shortcutUser;
    // Whether the system or the application's own menu reserves the shortcut.
    std::function<Result<void, ShortcutAlreadyTakenBySystemError>(std::int64_t keyCode,
                                                                  std::uint64_t modifierFlags)>
        ensureNotTakenBySystem;
    // The system alert sound.
    std::function<void()> beep;
    // Where the system-reserved explanation is shown.
    Alerts* alerts = nullptr;
};

}  // namespace velora
