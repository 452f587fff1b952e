#include "ui/key_codes.hpp"

#include <array>
#include <utility>

namespace velora {
namespace {

constexpr std::uint64_t shiftFlag = 0x20000;
constexpr std::uint64_t controlFlag = 0x40000;
constexpr std::uint64_t optionFlag = 0x80000;
constexpr std::uint64_t commandFlag = 0x100000;
constexpr std::uint64_t numericPadFlag = 0x200000;
constexpr std::uint64_t capsLockFlag = 0x10000;

using KeyPair = std::pair<int, std::int64_t>;

// Keys of the main keyboard, with the shifted symbols on the key that types them.
constexpr std::array mainKeys = std::to_array<KeyPair>({
    {Qt::Key_A, 0},
    {Qt::Key_S, 1},
    {Qt::Key_D, 2},
    {Qt::Key_F, 3},
    {Qt::Key_H, 4},
    {Qt::Key_G, 5},
    {Qt::Key_Z, 6},
    {Qt::Key_X, 7},
    {Qt::Key_C, 8},
    {Qt::Key_V, 9},
    {Qt::Key_B, 11},
    {Qt::Key_Q, 12},
    {Qt::Key_W, 13},
    {Qt::Key_E, 14},
    {Qt::Key_R, 15},
    {Qt::Key_Y, 16},
    {Qt::Key_T, 17},
    {Qt::Key_1, 18},
    {Qt::Key_Exclam, 18},
    {Qt::Key_2, 19},
    {Qt::Key_At, 19},
    {Qt::Key_3, 20},
    {Qt::Key_NumberSign, 20},
    {Qt::Key_4, 21},
    {Qt::Key_Dollar, 21},
    {Qt::Key_6, 22},
    {Qt::Key_AsciiCircum, 22},
    {Qt::Key_5, 23},
    {Qt::Key_Percent, 23},
    {Qt::Key_Equal, 24},
    {Qt::Key_Plus, 24},
    {Qt::Key_9, 25},
    {Qt::Key_ParenLeft, 25},
    {Qt::Key_7, 26},
    {Qt::Key_Ampersand, 26},
    {Qt::Key_Minus, 27},
    {Qt::Key_Underscore, 27},
    {Qt::Key_8, 28},
    {Qt::Key_Asterisk, 28},
    {Qt::Key_0, 29},
    {Qt::Key_ParenRight, 29},
    {Qt::Key_BracketRight, 30},
    {Qt::Key_BraceRight, 30},
    {Qt::Key_O, 31},
    {Qt::Key_U, 32},
    {Qt::Key_BracketLeft, 33},
    {Qt::Key_BraceLeft, 33},
    {Qt::Key_I, 34},
    {Qt::Key_P, 35},
    {Qt::Key_Return, 36},
    {Qt::Key_L, 37},
    {Qt::Key_J, 38},
    {Qt::Key_Apostrophe, 39},
    {Qt::Key_QuoteDbl, 39},
    {Qt::Key_K, 40},
    {Qt::Key_Semicolon, 41},
    {Qt::Key_Colon, 41},
    {Qt::Key_Backslash, 42},
    {Qt::Key_Bar, 42},
    {Qt::Key_Comma, 43},
    {Qt::Key_Less, 43},
    {Qt::Key_Slash, 44},
    {Qt::Key_Question, 44},
    {Qt::Key_N, 45},
    {Qt::Key_M, 46},
    {Qt::Key_Period, 47},
    {Qt::Key_Greater, 47},
    {Qt::Key_Tab, 48},
    {Qt::Key_Backtab, 48},
    {Qt::Key_Space, 49},
    {Qt::Key_QuoteLeft, 50},
    {Qt::Key_AsciiTilde, 50},
    {Qt::Key_Backspace, 51},
    {Qt::Key_Escape, 53},
    {Qt::Key_Control, 55},
    {Qt::Key_Shift, 56},
    {Qt::Key_CapsLock, 57},
    {Qt::Key_Alt, 58},
    {Qt::Key_Meta, 59},
    {Qt::Key_F17, 64},
    {Qt::Key_VolumeUp, 72},
    {Qt::Key_VolumeDown, 73},
    {Qt::Key_VolumeMute, 74},
    {Qt::Key_Enter, 76},
    {Qt::Key_F18, 79},
    {Qt::Key_F19, 80},
    {Qt::Key_F20, 90},
    {Qt::Key_F5, 96},
    {Qt::Key_F6, 97},
    {Qt::Key_F7, 98},
    {Qt::Key_F3, 99},
    {Qt::Key_F8, 100},
    {Qt::Key_F9, 101},
    {Qt::Key_F11, 103},
    {Qt::Key_F13, 105},
    {Qt::Key_F16, 106},
    {Qt::Key_F14, 107},
    {Qt::Key_F10, 109},
    {Qt::Key_F12, 111},
    {Qt::Key_F15, 113},
    {Qt::Key_Help, 114},
    {Qt::Key_Insert, 114},
    {Qt::Key_Home, 115},
    {Qt::Key_PageUp, 116},
    {Qt::Key_Delete, 117},
    {Qt::Key_F4, 118},
    {Qt::Key_End, 119},
    {Qt::Key_F2, 120},
    {Qt::Key_PageDown, 121},
    {Qt::Key_F1, 122},
    {Qt::Key_Left, 123},
    {Qt::Key_Right, 124},
    {Qt::Key_Down, 125},
    {Qt::Key_Up, 126},
});

// Keys of the numeric keypad (reported with Qt::KeypadModifier).
constexpr std::array keypadKeys = std::to_array<KeyPair>({
    {Qt::Key_Period, 65}, {Qt::Key_Comma, 65},   {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69},
    {Qt::Key_Clear, 71},  {Qt::Key_NumLock, 71}, {Qt::Key_Slash, 75},    {Qt::Key_Enter, 76},
    {Qt::Key_Minus, 78},  {Qt::Key_Equal, 81},   {Qt::Key_0, 82},        {Qt::Key_1, 83},
    {Qt::Key_2, 84},      {Qt::Key_3, 85},       {Qt::Key_4, 86},        {Qt::Key_5, 87},
    {Qt::Key_6, 88},      {Qt::Key_7, 89},       {Qt::Key_8, 91},        {Qt::Key_9, 92},
});

template <std::size_t N>
std::optional<std::int64_t> find(const std::array<KeyPair, N>& table, int qtKey) {
    for (const auto& [key, code] : table)
        if (key == qtKey) return code;
    return std::nullopt;
}

// The flag a modifier key stands for, 0 for other keys.
std::uint64_t flagOfModifierKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Shift:
            return shiftFlag;
        case Qt::Key_Control:
            return commandFlag;
        case Qt::Key_Meta:
            return controlFlag;
        case Qt::Key_Alt:
            return optionFlag;
        case Qt::Key_CapsLock:
            return capsLockFlag;
        default:
            return 0;
    }
}

#ifdef Q_OS_MACOS
std::optional<RecordingEvent> nativeRecordingEvent(const QKeyEvent& event, bool press) {
    // The Cocoa plug-in hands over the virtual key code and the NSEvent modifier flags.
    const auto keyCode = static_cast<std::int64_t>(event.nativeVirtualKey());
    const auto flags = static_cast<std::uint64_t>(event.nativeModifiers());
    if (flagOfModifierKey(event.key()) != 0)
        return RecordingEvent{RecordingEvent::Kind::flagsChanged, keyCode, flags};
    if (!press) return std::nullopt;
    return RecordingEvent{RecordingEvent::Kind::keyDown, keyCode, flags};
}
#endif

}  // namespace

std::uint64_t macModifierFlags(Qt::KeyboardModifiers modifiers) {
    std::uint64_t flags = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) flags |= shiftFlag;
    if (modifiers.testFlag(Qt::ControlModifier)) flags |= commandFlag;
    if (modifiers.testFlag(Qt::MetaModifier)) flags |= controlFlag;
    if (modifiers.testFlag(Qt::AltModifier)) flags |= optionFlag;
    if (modifiers.testFlag(Qt::KeypadModifier)) flags |= numericPadFlag;
    return flags;
}

std::optional<std::int64_t> macKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier))
        if (auto code = find(keypadKeys, qtKey)) return code;
    return find(mainKeys, qtKey);
}

std::optional<RecordingEvent> recordingEventFrom(const QKeyEvent& event) {
    const bool press = event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride;
    if (!press && event.type() != QEvent::KeyRelease) return std::nullopt;
#ifdef Q_OS_MACOS
    if (event.nativeVirtualKey() != 0 || event.nativeModifiers() != 0)
        return nativeRecordingEvent(event, press);
#endif
    const auto code = macKeyCode(event.key(), event.modifiers());
    if (!code) return std::nullopt;
    std::uint64_t flags = macModifierFlags(event.modifiers());
    if (const auto own = flagOfModifierKey(event.key())) {
        // Platforms differ in whether a modifier key's own event already counts it as held;
        // a press always adds it and a release always removes it.
        flags = press ? (flags | own) : (flags & ~own);
        return RecordingEvent{RecordingEvent::Kind::flagsChanged, *code, flags};
    }
    if (!press) return std::nullopt;
    return RecordingEvent{RecordingEvent::Kind::keyDown, *code, flags};
}

}  // namespace velora
