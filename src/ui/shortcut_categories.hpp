#pragma once

// Thread-safety: constant data; any thread.

#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/button.hpp"
#include "catalogue/checkbox.hpp"
#include "catalogue/key.hpp"
#include "catalogue/menu_item.hpp"
#include "catalogue/plugin_basic_command.hpp"

namespace velora {

// Any control bound by one shortcut.
using ShortcutActionableCase =
    std::variant<LRButton, LRCheckbox, LRKey, LRMenuItem, LRPluginBasicCommand>;

// One box of the Shortcuts tab: a title and its controls in order.
struct ShortcutCategory final {
    std::string_view title;
    std::vector<ShortcutActionableCase> controls;
};

// The six categories, "Edit" to "Manage". Every menu command, button and key has one row;
// the crop constraint checkbox and the plug-in's AI Denoise are left to the actions.
[[nodiscard]] std::span<const ShortcutCategory> shortcutCategories();

}  // namespace velora
