#pragma once

// Thread-safety: pure functions over plain values; any thread.
//
// How the stored records of the actionable kinds turn into the tables from shortcut to
// action that the engine looks key presses up in. Each table is built whole from the
// records; nothing is patched in place.

#include <array>
#include <unordered_map>

#include "automation/lr_action.hpp"
#include "catalogue/all_actionable_kinds.hpp"
#include "catalogue/slider_change_preferences.hpp"

namespace velora {

using ShortcutActionTable = std::unordered_map<Shortcut, LRAction>;

// The record of every case of a kind, indexed by the case's position.
template <LRActionable Kind>
using RecordTable = std::array<ConfigurationOf<Kind>, allCases<Kind>().size()>;

// The kinds whose bindings make up `shortcutActions`, in the order they are merged: a
// later kind's binding replaces an earlier kind's binding of the same shortcut, so a
// plug-in command wins over a menu item, which wins over a key, a preset slot, a checkbox
// and a button.
using ShortcutKinds =
    KindList<LRButton, LRCheckbox, LRDevelopPreset, LRKey, LRMenuItem, LRPluginBasicCommand>;

// Adds the binding of every case of the kind that has one to `table`, replacing what the
// table held under the same shortcut. Two cases of one kind with one shortcut: the later
// case in declaration order remains.
void addBindings(const RecordTable<LRButton>& records, ShortcutActionTable& table);
void addBindings(const RecordTable<LRCheckbox>& records, ShortcutActionTable& table);
// A slot binds only when both its preset and its shortcut are set.
void addBindings(const RecordTable<LRDevelopPreset>& records, ShortcutActionTable& table);
void addBindings(const RecordTable<LRKey>& records, ShortcutActionTable& table);
void addBindings(const RecordTable<LRMenuItem>& records, ShortcutActionTable& table);
void addBindings(const RecordTable<LRPluginBasicCommand>& records, ShortcutActionTable& table);

template <LRActionable Kind>
[[nodiscard]] ShortcutActionTable bindingsOf(const RecordTable<Kind>& records) {
    ShortcutActionTable table;
    addBindings(records, table);
    return table;
}

// The per-kind tables merged in the order of ShortcutKinds.
[[nodiscard]] ShortcutActionTable mergedShortcutActions(
    const std::array<ShortcutActionTable, ShortcutKinds::size>& tablesInOrder);

// The slider table: for every set decrement and then increment shortcut, a step in its
// direction under the shortcut itself, and the smaller and then the larger change under
// their variant shortcuts when their modifier key is not none. Later entries replace
// earlier ones under the same shortcut.
[[nodiscard]] ShortcutActionTable buildSliderActions(const RecordTable<LRSlider>& records,
                                                     const LRSliderChangePreferences& preferences);

}  // namespace velora
