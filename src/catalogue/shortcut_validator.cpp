#include "catalogue/shortcut_validator.hpp"

#include "catalogue/shortcut.hpp"

namespace velora {
namespace {

constexpr std::string_view systemWideExplanation =
    "This combination cannot be used because it is already used by a system-wide keyboard "
    "shortcut.\n"
    "If you really want to use this key combination, most shortcuts can be changed in the "
    "Keyboard & Mouse panel in System Preferences.";

std::string menuItemExplanation(const std::string& title) {
    return "This shortcut cannot be used because it is already used by the menu item \u2018" +
           title + "\u2019.";
}

bool sameShortcut(std::int64_t keyCode, std::uint64_t flags, std::int64_t otherKeyCode,
                  std::uint64_t otherFlags) {
    return keyCode == otherKeyCode && reducedToModifiers(flags) == reducedToModifiers(otherFlags);
}

}  // namespace

ShortcutAlreadyTakenBySystemError takenBySystemError(const ShortcutReservation& reservation) {
    return ShortcutAlreadyTakenBySystemError{
        reservation.explanation.value_or(std::string(takenBySystemFallbackExplanation))};
}

ShortcutValidator::ShortcutValidator(const SystemHotKeys& systemHotKeys, MenuKeyEquivalents ownMenu)
    : systemHotKeys_(systemHotKeys), ownMenu_(std::move(ownMenu)) {}

std::optional<ShortcutReservation> ShortcutValidator::reservation(
    std::int64_t keyCode, std::uint64_t modifierFlags) const {
    for (const HotKey& hotKey : systemHotKeys_.enabledHotKeys()) {
        if (sameShortcut(keyCode, modifierFlags, hotKey.keyCode, hotKey.modifierFlags)) {
            return ShortcutReservation{std::string(systemWideExplanation)};
        }
    }
    if (!ownMenu_) return std::nullopt;
    for (const MenuKeyEquivalent& item : ownMenu_()) {
        if (sameShortcut(keyCode, modifierFlags, item.keyCode, item.modifierFlags)) {
            return ShortcutReservation{menuItemExplanation(item.title)};
        }
    }
    return std::nullopt;
}

Result<void, ShortcutAlreadyTakenBySystemError> ShortcutValidator::ensureNotTakenBySystem(
    std::int64_t keyCode, std::uint64_t modifierFlags) const {
    if (auto reserved = reservation(keyCode, modifierFlags)) {
        return fail(takenBySystemError(*reserved));
    }
    return {};
}

}  // namespace velora
