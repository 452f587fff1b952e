#include "catalogue/change_modifier.hpp"

#include "catalogue/shortcut.hpp"

namespace velora {

std::string_view rawValue(ChangeModifierKey key) {
    switch (key) {
        case ChangeModifierKey::none:
            return "none";
        case ChangeModifierKey::command:
            return "command";
        case ChangeModifierKey::option:
            return "option";
        case ChangeModifierKey::control:
            return "control";
        case ChangeModifierKey::shift:
            return "shift";
    }
    return {};
}

std::optional<std::uint64_t> modifierFlag(ChangeModifierKey key) {
    switch (key) {
        case ChangeModifierKey::none:
            return std::nullopt;
        case ChangeModifierKey::command:
            return ModifierFlag::command;
        case ChangeModifierKey::option:
            return ModifierFlag::option;
        case ChangeModifierKey::control:
            return ModifierFlag::control;
        case ChangeModifierKey::shift:
            return ModifierFlag::shift;
    }
    return std::nullopt;
}

}  // namespace velora
