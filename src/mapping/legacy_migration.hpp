#pragma once

// Thread-safety: main thread (the holders it assigns are main-thread objects).
//
// Converts the configuration of an older form of the application, kept as separate
// entries (archived shortcuts, slider steps and five slider change preferences), into the
// current records. The entries come from the user defaults, or from the "keyPairs" of an
// older exported file. Everything converted is assigned through the holders, which store
// it; the keys taken over are answered so the caller can remove them.

#include <concepts>
#include <set>
#include <string>

#include "catalogue/all_actionable_kinds.hpp"
#include "platform/property_value.hpp"
#include "storage/configuration_store.hpp"

namespace velora {

using MigratedKeys = std::set<std::string, std::less<>>;

// The preference entries of the older form.
struct LegacyPreferenceKey final {
    static constexpr std::string_view personalizedChanges = "modifierPersonalizedStepSize";
    static constexpr std::string_view smallerChange = "modifierSmallerStepSize";
    static constexpr std::string_view smallerModifier = "modifierSmaller";
    static constexpr std::string_view largerChange = "modifierLargerStepSize";
    static constexpr std::string_view largerModifier = "modifierLarger";
};

// Specialised by the kinds that had an older form (LRButton, LRCheckbox, LRKey, LRMenuItem,
// LRSlider) with
//   static MigratedKeys migrate(const PropertyDictionary& entries, ConfigurationStore& store);
// which assigns the records of its own cases and answers the keys it converted.
template <class Kind>
struct LegacyMigration;

template <class Kind>
concept Migratable = requires(const PropertyDictionary& entries, ConfigurationStore& store) {
    { LegacyMigration<Kind>::migrate(entries, store) } -> std::same_as<MigratedKeys>;
};

template <>
struct LegacyMigration<LRButton> {
    static MigratedKeys migrate(const PropertyDictionary& entries, ConfigurationStore& store);
};
template <>
struct LegacyMigration<LRCheckbox> {
    static MigratedKeys migrate(const PropertyDictionary& entries, ConfigurationStore& store);
};
template <>
struct LegacyMigration<LRKey> {
    static MigratedKeys migrate(const PropertyDictionary& entries, ConfigurationStore& store);
};
template <>
struct LegacyMigration<LRMenuItem> {
    static MigratedKeys migrate(const PropertyDictionary& entries, ConfigurationStore& store);
};
template <>
struct LegacyMigration<LRSlider> {
    static MigratedKeys migrate(const PropertyDictionary& entries, ConfigurationStore& store);
};

// Converts the five preference entries into the slider change preferences of the settings,
// one member each, and answers their keys.
[[nodiscard]] MigratedKeys migrateLegacyPreferences(const PropertyDictionary& entries,
                                                    ConfigurationStore& store);

// The preferences first, then every Migratable kind in the order of allActionableKinds;
// answers every key taken over. Never fails: unreadable archives give unset shortcuts and
// entries of the wrong type are left alone.
[[nodiscard]] MigratedKeys migrateLegacyEntries(const PropertyDictionary& entries,
                                                ConfigurationStore& store);

}  // namespace velora
