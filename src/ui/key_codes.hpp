#pragma once

// Thread-safety: pure functions.
//
// Key events in the terms the core stores: macOS virtual key codes and macOS modifier flag
// bits. On macOS both come from the event itself; elsewhere Qt's keys are translated with a
// table of the US ANSI keyboard, so a key keeps the code of the same position on a Mac.
// Qt's Control modifier is the primary shortcut modifier (it is Command on macOS), so it
// stands for Command everywhere, and Meta for Control.

#include <QKeyEvent>
#include <cstdint>
#include <optional>

namespace velora {

// What the recorder watches: key presses, and changes of the held modifiers.
struct RecordingEvent final {
    enum class Kind { keyDown, flagsChanged };
    Kind kind = Kind::keyDown;
    std::int64_t keyCode = 0;
    std::uint64_t modifierFlags = 0;
    bool operator==(const RecordingEvent&) const = default;
};

// macOS modifier flag bits of Qt's modifiers (Shift, Command, Control, Option, numeric pad).
[[nodiscard]] std::uint64_t macModifierFlags(Qt::KeyboardModifiers modifiers);

// The macOS virtual key code of a Qt key; keypad keys need Qt::KeypadModifier. None for keys
// that have no place on a Mac keyboard.
[[nodiscard]] std::optional<std::int64_t> macKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// The recorder's view of a key event: a key press (auto-repeats included; a shortcut
// override counts as the press it precedes), or a press or release of a modifier key as a
// change of the held modifiers. None for other releases and for keys without a macOS code.
[[nodiscard]] std::optional<RecordingEvent> recordingEventFrom(const QKeyEvent& event);

}  // namespace velora
