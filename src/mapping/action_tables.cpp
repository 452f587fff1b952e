#include "mapping/action_tables.hpp"

namespace velora {
namespace {

template <LRShortcutActionable Kind, class MakeAction>
void addShortcutBindings(const RecordTable<Kind>& records, ShortcutActionTable& table,
                         MakeAction makeAction) {
    for (const Kind kind : allCases<Kind>()) {
        if (const auto& shortcut = records[caseIndex(kind)].shortcut) {
            table.insert_or_assign(*shortcut, makeAction(kind));
        }
    }
}

template <class Kind>
LRAction pressAction(Kind control) {
    return PressAction{control};
}

void addSliderShortcut(ShortcutActionTable& table, const Shortcut& shortcut,
                       const OffsetValueAction& base,
                       const LRSliderChangePreferences& preferences) {
    table.insert_or_assign(shortcut, base);
    const auto addVariant = [&](ChangeModifierKey key, SliderChangeFactor change) {
        if (const auto variant = variantShortcut(shortcut, key)) {
            auto scaled = base;
            scaled.change = change;
            table.insert_or_assign(*variant, std::move(scaled));
        }
    };
    addVariant(preferences.smallerChangesModifier.modifierKey, effectiveSmallerChange(preferences));
    addVariant(preferences.largerChangesModifier.modifierKey, effectiveLargerChange(preferences));
}

}  // namespace

void addBindings(const RecordTable<LRButton>& records, ShortcutActionTable& table) {
    addShortcutBindings<LRButton>(records, table, pressAction<LRButton>);
}

void addBindings(const RecordTable<LRCheckbox>& records, ShortcutActionTable& table) {
    addShortcutBindings<LRCheckbox>(records, table, pressAction<LRCheckbox>);
}

void addBindings(const RecordTable<LRMenuItem>& records, ShortcutActionTable& table) {
    addShortcutBindings<LRMenuItem>(records, table, pressAction<LRMenuItem>);
}

void addBindings(const RecordTable<LRKey>& records, ShortcutActionTable& table) {
    addShortcutBindings<LRKey>(records, table,
                               [](LRKey key) -> LRAction { return KeyAction{key}; });
}

void addBindings(const RecordTable<LRPluginBasicCommand>& records, ShortcutActionTable& table) {
    addShortcutBindings<LRPluginBasicCommand>(
        records, table, [](LRPluginBasicCommand command) -> LRAction {
            return PluginCommandAction{command, queryItems(command)};
        });
}

void addBindings(const RecordTable<LRDevelopPreset>& records, ShortcutActionTable& table) {
    for (const auto slot : allCases<LRDevelopPreset>()) {
        const auto& record = records[caseIndex(slot)];
        if (!record.preset || !record.shortcut) continue;
        table.insert_or_assign(
            *record.shortcut,
            PluginCommandAction{slot,
                                {PluginQueryItem{record.preset->folderName, record.preset->name}}});
    }
}

ShortcutActionTable mergedShortcutActions(
    const std::array<ShortcutActionTable, ShortcutKinds::size>& tablesInOrder) {
    ShortcutActionTable merged;
    for (const auto& table : tablesInOrder) {
        for (const auto& [shortcut, action] : table) merged.insert_or_assign(shortcut, action);
    }
    return merged;
}

ShortcutActionTable buildSliderActions(const RecordTable<LRSlider>& records,
                                       const LRSliderChangePreferences& preferences) {
    ShortcutActionTable table;
    for (const auto slider : allCases<LRSlider>()) {
        const auto& record = records[caseIndex(slider)];
        const double step = sliderStep(slider, record, preferences);
        if (record.decrementShortcut) {
            addSliderShortcut(table, *record.decrementShortcut,
                              OffsetValueAction{slider, step, SliderDirection::backward, {}},
                              preferences);
        }
        if (record.incrementShortcut) {
            addSliderShortcut(table, *record.incrementShortcut,
                              OffsetValueAction{slider, step, SliderDirection::forward, {}},
                              preferences);
        }
    }
    return table;
}

}  // namespace velora
