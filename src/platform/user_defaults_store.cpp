#include "platform/user_defaults_store.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace velora {

namespace {

std::string lowercase(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::int64_t> integerOfText(const std::string& text) {
    std::int64_t result = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, result);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return result;
}

std::optional<std::int64_t> integerOfReal(double value) {
    // Outside the range of a 64-bit integer (or not a number) there is no honest answer.
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!std::isfinite(value) || value >= limit || value < -limit) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(value));
}

}  // namespace

std::optional<std::int64_t> integerOfProperty(const PropertyValue& value) {
    if (const auto* b = value.as<bool>()) return *b ? 1 : 0;
    if (const auto* i = value.as<std::int64_t>()) return *i;
    if (const auto* r = value.as<double>()) return integerOfReal(*r);
    if (const auto* s = value.as<std::string>()) return integerOfText(*s);
    return std::nullopt;
}

std::optional<bool> booleanOfProperty(const PropertyValue& value) {
    if (const auto* b = value.as<bool>()) return *b;
    if (const auto* i = value.as<std::int64_t>()) return *i != 0;
    if (const auto* r = value.as<double>()) return *r != 0;
    if (const auto* s = value.as<std::string>()) {
        const auto text = lowercase(*s);
        if (text == "yes" || text == "true" || text == "1") return true;
        if (text == "no" || text == "false" || text == "0") return false;
    }
    return std::nullopt;
}

std::optional<PropertyValue> UserDefaultsStore::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    if (auto it = registered_.find(key); it != registered_.end()) return it->second;
    return std::nullopt;
}

std::optional<PropertyData> UserDefaultsStore::data(const std::string& key) const {
    auto found = value(key);
    if (!found) return std::nullopt;
    if (const auto* bytes = found->as<PropertyData>()) return *bytes;
    return std::nullopt;
}

std::optional<std::int64_t> UserDefaultsStore::integer(const std::string& key) const {
    auto found = value(key);
    return found ? integerOfProperty(*found) : std::nullopt;
}

std::optional<bool> UserDefaultsStore::boolean(const std::string& key) const {
    auto found = value(key);
    return found ? booleanOfProperty(*found) : std::nullopt;
}

PropertyDictionary UserDefaultsStore::allEntries() const {
    std::lock_guard lock(mutex_);
    auto all = entries_;
    all.insert(registered_.begin(), registered_.end());  // keeps stored entries
    return all;
}

void UserDefaultsStore::set(const std::string& key, PropertyValue value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(key, std::move(value));
    changedKeys_.insert(key);
    ++changeCount_;
}

void UserDefaultsStore::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
    changedKeys_.insert(key);
    ++changeCount_;
}

void UserDefaultsStore::registerDefaults(const PropertyDictionary& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults) registered_.insert_or_assign(key, value);
}

PropertyDictionary UserDefaultsStore::storedEntries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::uint64_t UserDefaultsStore::changeCount() const {
    std::lock_guard lock(mutex_);
    return changeCount_;
}

UserDefaultsStore::Changes UserDefaultsStore::takeChanges() {
    std::lock_guard lock(mutex_);
    Changes changes;
    for (const auto& key : changedKeys_) {
        const auto it = entries_.find(key);
        changes.emplace(
            key, it == entries_.end() ? std::nullopt : std::optional<PropertyValue>(it->second));
    }
    changedKeys_.clear();
    return changes;
}

void UserDefaultsStore::keepChanges(const Changes& changes) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : changes) changedKeys_.insert(key);
}

}  // namespace velora
