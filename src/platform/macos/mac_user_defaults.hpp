#pragma once

// Thread-safety: any thread (NSUserDefaults is thread-safe).

#include "platform/user_defaults.hpp"

namespace velora::macos {

// The UserDefaults port over [NSUserDefaults standardUserDefaults]. Registered defaults go
// to the system's registration domain, where AppKit reads "NSApplicationCrashOnExceptions".
class MacUserDefaults final : public UserDefaults {
  public:
    [[nodiscard]] std::optional<PropertyData> data(const std::string& key) const override;
    [[nodiscard]] std::optional<std::int64_t> integer(const std::string& key) const override;
    [[nodiscard]] std::optional<bool> boolean(const std::string& key) const override;
    [[nodiscard]] std::optional<PropertyValue> value(const std::string& key) const override;
    [[nodiscard]] PropertyDictionary allEntries() const override;
    void set(const std::string& key, PropertyValue value) override;
    void remove(const std::string& key) override;
    bool synchronize() override;
    void registerDefaults(const PropertyDictionary& defaults) override;
};

}  // namespace velora::macos
