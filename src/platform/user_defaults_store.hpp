#pragma once

// Thread-safety: every member may be called from any thread; a mutex guards the entries.
//
// The in-memory part every UserDefaults adapter without the system's own shares: stored
// entries, registered defaults and the typed reads. Adapters decide what synchronize does.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include "platform/user_defaults.hpp"

namespace velora {

class UserDefaultsStore : public UserDefaults {
  public:
    UserDefaultsStore() = default;
    explicit UserDefaultsStore(PropertyDictionary entries) : entries_(std::move(entries)) {}

    [[nodiscard]] std::optional<PropertyData> data(const std::string& key) const override;
    [[nodiscard]] std::optional<std::int64_t> integer(const std::string& key) const override;
    [[nodiscard]] std::optional<bool> boolean(const std::string& key) const override;
    [[nodiscard]] std::optional<PropertyValue> value(const std::string& key) const override;
    [[nodiscard]] PropertyDictionary allEntries() const override;
    void set(const std::string& key, PropertyValue value) override;
    void remove(const std::string& key) override;
    bool synchronize() override { return true; }
    void registerDefaults(const PropertyDictionary& defaults) override;

    // The stored entries alone (no registered defaults): what a file adapter writes out.
    [[nodiscard]] PropertyDictionary storedEntries() const;

    // Grows by one with every set and remove; a file adapter compares it with the count it
    // last wrote to know whether there is anything to write.
    [[nodiscard]] std::uint64_t changeCount() const;

    // The keys set or removed since the last call, each with its current value (none when
    // removed): what a file adapter writes over the file's newest content. The list starts
    // empty again.
    using Changes = std::map<std::string, std::optional<PropertyValue>, std::less<>>;
    [[nodiscard]] Changes takeChanges();
    // Puts the keys of a write that failed back on the list; their newest values are written
    // with the next changes.
    void keepChanges(const Changes& changes);

  private:
    mutable std::mutex mutex_;
    PropertyDictionary entries_;
    PropertyDictionary registered_;
    std::uint64_t changeCount_ = 0;
    std::set<std::string, std::less<>> changedKeys_;
};

// The conversions of -integerForKey: and -boolForKey: on one value.
[[nodiscard]] std::optional<std::int64_t> integerOfProperty(const PropertyValue& value);
[[nodiscard]] std::optional<bool> booleanOfProperty(const PropertyValue& value);

}  // namespace velora
