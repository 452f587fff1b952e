#pragma once

// Thread-safety: a plain value; copied freely between threads.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

#include "catalogue/json_codec.hpp"

namespace velora {

// Modifier flag bits, in the layout of macOS event modifier flags.
struct ModifierFlag final {
    static constexpr std::uint64_t capsLock = 0x10000;
    static constexpr std::uint64_t shift = 0x20000;
    static constexpr std::uint64_t control = 0x40000;
    static constexpr std::uint64_t option = 0x80000;
    static constexpr std::uint64_t command = 0x100000;
    static constexpr std::uint64_t numericPad = 0x200000;
    static constexpr std::uint64_t help = 0x400000;
    static constexpr std::uint64_t function = 0x800000;
    // Shift, Control, Option and Command: the only bits that take part in matching.
    static constexpr std::uint64_t modifierMask = shift | control | option | command;
};

// The flags reduced to Shift, Control, Option and Command.
[[nodiscard]] constexpr std::uint64_t reducedToModifiers(std::uint64_t modifierFlags) {
    return modifierFlags & ModifierFlag::modifierMask;
}

// macOS virtual key codes the system names.
struct KeyCode final {
    static constexpr std::int64_t returnKey = 36;
    static constexpr std::int64_t tab = 48;
    static constexpr std::int64_t space = 49;
    static constexpr std::int64_t escape = 53;
    // What a shortcut recorder answers when it saw no key.
    static constexpr std::int64_t notFound = std::numeric_limits<std::int64_t>::max();
};

// A key and its modifier flags: the key of every binding. The record holds whatever flags
// it is given; equality and hashing use all 64 bits, so a shortcut carrying Caps Lock or
// another extra bit never equals one built from a key event (whose flags are reduced first).
struct Shortcut final {
    std::int64_t keyCode = 0;
    std::uint64_t modifierFlags = 0;

    constexpr Shortcut() = default;
    constexpr Shortcut(std::int64_t keyCode, std::uint64_t modifierFlags)
        : keyCode(keyCode), modifierFlags(modifierFlags) {}

    bool operator==(const Shortcut&) const = default;
};

// {"keyCode": integer, "modifierFlags": unsigned integer}; both members required.
template <>
struct JsonCodec<Shortcut> {
    static Result<Json, EncodeError> encode(const Shortcut& shortcut);
    static Result<Shortcut, DecodeError> decode(const Json& json);
};

}  // namespace velora

template <>
struct std::hash<velora::Shortcut> {
    [[nodiscard]] std::size_t operator()(const velora::Shortcut& shortcut) const noexcept {
        // keyCode first, then the flags, mixed as boost::hash_combine does.
        std::size_t seed = std::hash<std::int64_t>{}(shortcut.keyCode);
        seed ^= std::hash<std::uint64_t>{}(shortcut.modifierFlags) + 0x9e3779b97f4a7c15ULL +
                (seed << 6) + (seed >> 2);
        return seed;
    }
};
