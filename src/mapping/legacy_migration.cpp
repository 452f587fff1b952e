#include "mapping/legacy_migration.hpp"

#include <optional>

#include "mapping/keyed_archive_reader.hpp"
#include "mapping/legacy_identifiers.hpp"

namespace velora {
namespace {

const PropertyValue* entryAt(const PropertyDictionary& entries, std::string_view key) {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
}

const PropertyData* dataAt(const PropertyDictionary& entries, std::string_view key) {
    const auto* entry = entryAt(entries, key);
    return entry ? entry->as<PropertyData>() : nullptr;
}

std::optional<double> numberAt(const PropertyDictionary& entries, std::string_view key) {
    const auto* entry = entryAt(entries, key);
    return entry ? entry->number() : std::nullopt;
}

// The older form stored this switch as a number; a Boolean is a number there too.
std::optional<bool> switchAt(const PropertyDictionary& entries, std::string_view key) {
    const auto* entry = entryAt(entries, key);
    if (entry && entry->is<bool>()) return *entry->as<bool>();
    if (auto number = numberAt(entries, key)) return *number != 0;
    return std::nullopt;
}

// Exactly one modifier flag, or none at all; combinations have no key.
std::optional<ChangeModifierKey> modifierKeyAt(const PropertyDictionary& entries,
                                               std::string_view key) {
    const auto* entry = entryAt(entries, key);
    const auto* flags = entry ? entry->as<std::int64_t>() : nullptr;
    if (!flags || *flags < 0) return std::nullopt;
    for (const auto modifierKey : allCases<ChangeModifierKey>()) {
        if (modifierFlag(modifierKey).value_or(0) == static_cast<std::uint64_t>(*flags)) {
            return modifierKey;
        }
    }
    return std::nullopt;
}

// A change size by its raw value.
template <class Change>
std::optional<Change> changeAt(const PropertyDictionary& entries, std::string_view key) {
    const auto number = numberAt(entries, key);
    return number ? fromRawValue<Change>(*number) : std::nullopt;
}

std::optional<Shortcut> shortcutOf(const PropertyData* data) {
    if (!data) return std::nullopt;
    return readArchivedShortcut(*data);
}

// Converts one preference entry when `read` accepts it, changing only its own member.
template <class Value, class Read, class Apply>
void migratePreference(const PropertyDictionary& entries, std::string_view key,
                       ConfigurationStore& store, MigratedKeys& migrated, Read read, Apply apply) {
    const std::optional<Value> value = read(entries, key);
    if (!value) return;
    auto settings = store.sharedSettings().value();
    apply(settings.sliderChangePreferences, *value);
    store.sharedSettings().setValue(std::move(settings));
    migrated.emplace(key);
}

// The kinds whose every identifier forms at most one key holding one archived shortcut.
template <LRShortcutActionable Kind, class KeyOf>
MigratedKeys migrateShortcutEntries(const PropertyDictionary& entries, ConfigurationStore& store,
                                    KeyOf keyOf) {
    MigratedKeys migrated;
    for (const auto& [identifier, kind] : legacyIdentifiers<Kind>()) {
        const std::optional<std::string> key = keyOf(identifier);
        if (!key) continue;
        const auto* data = dataAt(entries, *key);
        if (!data) continue;
        store.registrar(kind).setValue(LRShortcutConfiguration{shortcutOf(data)});
        migrated.insert(*key);
    }
    return migrated;
}

}  // namespace

MigratedKeys LegacyMigration<LRButton>::migrate(const PropertyDictionary& entries,
                                                ConfigurationStore& store) {
    return migrateShortcutEntries<LRButton>(entries, store, legacyButtonKey);
}

MigratedKeys LegacyMigration<LRKey>::migrate(const PropertyDictionary& entries,
                                             ConfigurationStore& store) {
    return migrateShortcutEntries<LRKey>(entries, store, legacyKeyKey);
}

MigratedKeys LegacyMigration<LRMenuItem>::migrate(const PropertyDictionary& entries,
                                                  ConfigurationStore& store) {
    return migrateShortcutEntries<LRMenuItem>(entries, store, legacyMenuItemKey);
}

MigratedKeys LegacyMigration<LRCheckbox>::migrate(const PropertyDictionary& entries,
                                                  ConfigurationStore& store) {
    MigratedKeys migrated;
    for (const auto& [identifier, checkbox] : legacyIdentifiers<LRCheckbox>()) {
        const auto keys = legacyCheckboxKeys(identifier);
        const auto* enable = dataAt(entries, keys.enable);
        const auto* disable = dataAt(entries, keys.disable);
        if (!enable && !disable) continue;
        // The older form bound the two directions separately; the enabling one wins.
        store.registrar(checkbox).setValue(
            LRShortcutConfiguration{shortcutOf(enable ? enable : disable)});
        if (enable) migrated.insert(keys.enable);
        if (disable) migrated.insert(keys.disable);
    }
    return migrated;
}

MigratedKeys LegacyMigration<LRSlider>::migrate(const PropertyDictionary& entries,
                                                ConfigurationStore& store) {
    MigratedKeys migrated;
    for (const auto& [identifier, slider] : legacyIdentifiers<LRSlider>()) {
        const auto keys = legacySliderKeys(identifier);
        const auto step = numberAt(entries, keys.step);
        const auto* decrement = dataAt(entries, keys.decrement);
        const auto* increment = dataAt(entries, keys.increment);
        if (!step && !decrement && !increment) continue;
        // A whole new record: what the older form did not keep is unset, whatever the
        // current record held.
        store.registrar(slider).setValue(
            LRSliderConfiguration{step, shortcutOf(decrement), shortcutOf(increment)});
        if (step) migrated.insert(keys.step);
        if (decrement) migrated.insert(keys.decrement);
        if (increment) migrated.insert(keys.increment);
    }
    return migrated;
}

MigratedKeys migrateLegacyPreferences(const PropertyDictionary& entries,
                                      ConfigurationStore& store) {
    using Preferences = LRSliderChangePreferences;
    MigratedKeys migrated;
    migratePreference<bool>(entries, LegacyPreferenceKey::personalizedChanges, store, migrated,
                            switchAt, [](Preferences& preferences, bool on) {
                                preferences.shouldEnablePersonalizedChanges = on;
                            });
    migratePreference<SmallerChange>(entries, LegacyPreferenceKey::smallerChange, store, migrated,
                                     changeAt<SmallerChange>,
                                     [](Preferences& preferences, SmallerChange change) {
                                         preferences.smallerChangesModifier.change = change;
                                     });
    migratePreference<ChangeModifierKey>(entries, LegacyPreferenceKey::smallerModifier, store,
                                         migrated, modifierKeyAt,
                                         [](Preferences& preferences, ChangeModifierKey key) {
                                             preferences.smallerChangesModifier.modifierKey = key;
                                         });
    migratePreference<LargerChange>(entries, LegacyPreferenceKey::largerChange, store, migrated,
                                    changeAt<LargerChange>,
                                    [](Preferences& preferences, LargerChange change) {
                                        preferences.largerChangesModifier.change = change;
                                    });
    migratePreference<ChangeModifierKey>(entries, LegacyPreferenceKey::largerModifier, store,
                                         migrated, modifierKeyAt,
                                         [](Preferences& preferences, ChangeModifierKey key) {
                                             preferences.largerChangesModifier.modifierKey = key;
                                         });
    return migrated;
}

MigratedKeys migrateLegacyEntries(const PropertyDictionary& entries, ConfigurationStore& store) {
    MigratedKeys migrated = migrateLegacyPreferences(entries, store);
    forEachKind([&]<class Kind>(std::type_identity<Kind>) {
        if constexpr (Migratable<Kind>) {
            migrated.merge(LegacyMigration<Kind>::migrate(entries, store));
        }
    });
    return migrated;
}

}  // namespace velora
