#pragma once

// Thread-safety: any thread (the system's user defaults are thread-safe; so are the adapters).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/property_value.hpp"

namespace velora {

// The application's standard user defaults ([NSUserDefaults standardUserDefaults]). Reads
// look at the stored entries first, then at the registered defaults.
class UserDefaults {
  public:
    virtual ~UserDefaults() = default;

    // -dataForKey:: the value when it is data; none when absent or of another type.
    [[nodiscard]] virtual std::optional<PropertyData> data(const std::string& key) const = 0;

    // -integerForKey: when -objectForKey: is not nil: a number (a real cut toward zero, a
    // Boolean 0 or 1) or a text that reads as a whole number; none otherwise.
    [[nodiscard]] virtual std::optional<std::int64_t> integer(const std::string& key) const = 0;

    // -boolForKey: when -objectForKey: is not nil: a Boolean, a number (true unless zero) or
    // one of the texts YES/NO, true/false, 1/0 in any letter case; none otherwise.
    [[nodiscard]] virtual std::optional<bool> boolean(const std::string& key) const = 0;

    // -objectForKey:.
    [[nodiscard]] virtual std::optional<PropertyValue> value(const std::string& key) const = 0;

    // -dictionaryRepresentation of the application's domain: every stored entry over the
    // registered defaults.
    [[nodiscard]] virtual PropertyDictionary allEntries() const = 0;

    // -setObject:forKey:.
    virtual void set(const std::string& key, PropertyValue value) = 0;

    // -removeObjectForKey:.
    virtual void remove(const std::string& key) = 0;

    // -synchronize: writes pending changes out; false when that failed.
    virtual bool synchronize() = 0;

    // -registerDefaults:: values answered for keys with no stored entry; never stored.
    virtual void registerDefaults(const PropertyDictionary& defaults) = 0;
};

}  // namespace velora
