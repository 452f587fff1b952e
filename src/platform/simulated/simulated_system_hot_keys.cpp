#include "platform/simulated/simulated_system_hot_keys.hpp"

#include <array>
#include <cstdint>

namespace velora {
namespace {

// Device-independent modifier flags and macOS virtual key codes.
constexpr std::uint64_t shift = 0x20000;
constexpr std::uint64_t control = 0x40000;
constexpr std::uint64_t option = 0x80000;
constexpr std::uint64_t command = 0x100000;

namespace key {
constexpr std::uint16_t d = 2, three = 20, four = 21, five = 23, slash = 44, space = 49, grave = 50,
                        f1 = 122, f2 = 120, f3 = 99, f4 = 118, f5 = 96, f6 = 97, f7 = 98, f8 = 100,
                        left = 123, right = 124, down = 125, up = 126;
}  // namespace key

constexpr std::array<DefaultSystemHotKey, 24> freshMacTable{{
    {7, "Move focus to the menu bar", {key::f2, control}},
    {8, "Move focus to the Dock", {key::f3, control}},
    {9, "Move focus to the active or next window", {key::f4, control}},
    {10, "Move focus to the window toolbar", {key::f5, control}},
    {11, "Move focus to the floating window", {key::f6, control}},
    {12, "Turn keyboard access on or off", {key::f1, control}},
    {13, "Change the way Tab moves focus", {key::f7, control}},
    {27, "Move focus to the next window", {key::grave, command}},
    {28, "Save picture of screen as a file", {key::three, shift | command}},
    {29, "Copy picture of screen to the clipboard", {key::three, control | shift | command}},
    {30, "Save picture of selected area as a file", {key::four, shift | command}},
    {31, "Copy picture of selected area to the clipboard", {key::four, control | shift | command}},
    {32, "Mission Control", {key::up, control}},
    {33, "Application windows", {key::down, control}},
    {52, "Turn Dock hiding on or off", {key::d, option | command}},
    {57, "Move focus to status menus", {key::f8, control}},
    {60, "Select the previous input source", {key::space, control}},
    {61, "Select next source in Input menu", {key::space, control | option}},
    {64, "Show Spotlight search", {key::space, command}},
    {65, "Show Finder search window", {key::space, option | command}},
    {79, "Move left a space", {key::left, control}},
    {81, "Move right a space", {key::right, control}},
    {98, "Show Help menu", {key::slash, shift | command}},
    {184, "Screenshot and recording options", {key::five, shift | command}},
}};

}  // namespace

std::span<const DefaultSystemHotKey> freshMacSystemHotKeys() {
    return freshMacTable;
}

SimulatedSystemHotKeys SimulatedSystemHotKeys::freshMac() {
    std::vector<HotKey> hotKeys;
    for (const auto& entry : freshMacSystemHotKeys()) hotKeys.push_back(entry.hotKey);
    return SimulatedSystemHotKeys(std::move(hotKeys));
}

}  // namespace velora
