#pragma once

// User defaults in memory that also keep the log of every write, so a test can tell
// "stored twice, in this order" from "stored once", and count the writes a file would get.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/user_defaults_store.hpp"

namespace velora::testing {

class RecordingUserDefaults final : public UserDefaultsStore {
  public:
    struct Write {
        std::string key;
        std::optional<std::string> text;  // none for a removal; data is kept as its text
        bool operator==(const Write&) const = default;
        friend void PrintTo(const Write& write, std::ostream* out) {
            *out << write.key << " <- " << write.text.value_or("(removed)");
        }
    };

    using UserDefaultsStore::UserDefaultsStore;

    void set(const std::string& key, PropertyValue value) override {
        std::optional<std::string> text = std::string("<not data>");
        if (const auto* data = value.as<PropertyData>())
            text = std::string(data->begin(), data->end());
        writes.push_back({key, text});
        UserDefaultsStore::set(key, std::move(value));
    }
    void remove(const std::string& key) override {
        writes.push_back({key, std::nullopt});
        UserDefaultsStore::remove(key);
    }
    // Counts the synchronisations that had something to write, as a file adapter would.
    bool synchronize() override {
        if (changeCount() != synchronizedChangeCount_) ++synchronizations;
        synchronizedChangeCount_ = changeCount();
        return true;
    }

    // The stored data under `key` as text; none when there is no data value.
    [[nodiscard]] std::optional<std::string> text(const std::string& key) const {
        auto stored = data(key);
        if (!stored) return std::nullopt;
        return std::string(stored->begin(), stored->end());
    }

    void setText(const std::string& key, const std::string& text) {
        UserDefaultsStore::set(key, PropertyData(text.begin(), text.end()));
    }

    std::vector<Write> writes;
    int synchronizations = 0;

  private:
    std::uint64_t synchronizedChangeCount_ = 0;
};

}  // namespace velora::testing
