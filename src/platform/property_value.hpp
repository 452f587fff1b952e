#pragma once

// Thread-safety: a plain value; copies may cross threads freely.

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velora {

class PropertyValue;

using PropertyData = std::vector<std::uint8_t>;
using PropertyArray = std::vector<PropertyValue>;
using PropertyDictionary = std::map<std::string, PropertyValue, std::less<>>;

// A moment as property lists keep it: seconds since 1 January 2001 UTC (CFAbsoluteTime).
struct PropertyDate final {
    double secondsSinceReferenceDate = 0;
    bool operator==(const PropertyDate&) const = default;
};

// One property-list value: Boolean, integer, real, text, data, date, array or dictionary.
class PropertyValue final {
  public:
    using Storage = std::variant<bool, std::int64_t, double, std::string, PropertyData,
                                 PropertyDate, PropertyArray, PropertyDictionary>;

    PropertyValue() : storage_(false) {}
    PropertyValue(bool value) : storage_(value) {}  // NOLINT: implicit on purpose
    template <std::integral I>
    requires(!std::same_as<I, bool>) PropertyValue(I value)
        : storage_(static_cast<std::int64_t>(value)) {}                      // NOLINT
    PropertyValue(double value) : storage_(value) {}                         // NOLINT
    PropertyValue(std::string value) : storage_(std::move(value)) {}         // NOLINT
    PropertyValue(const char* value) : storage_(std::string(value)) {}       // NOLINT
    PropertyValue(PropertyData value) : storage_(std::move(value)) {}        // NOLINT
    PropertyValue(PropertyDate value) : storage_(value) {}                   // NOLINT
    PropertyValue(PropertyArray value) : storage_(std::move(value)) {}       // NOLINT
    PropertyValue(PropertyDictionary value) : storage_(std::move(value)) {}  // NOLINT

    [[nodiscard]] const Storage& storage() const { return storage_; }

    template <class T>
    [[nodiscard]] bool is() const {
        return std::holds_alternative<T>(storage_);
    }
    // The value when it holds a T, else null.
    template <class T>
    [[nodiscard]] const T* as() const {
        return std::get_if<T>(&storage_);
    }

    // An integer or a real as a real; none for any other kind, Booleans included.
    [[nodiscard]] std::optional<double> number() const {
        if (const auto* integer = as<std::int64_t>()) return static_cast<double>(*integer);
        if (const auto* real = as<double>()) return *real;
        return std::nullopt;
    }

    bool operator==(const PropertyValue&) const = default;

  private:
    Storage storage_;
};

// A short readable form for diagnostics and test output, e.g. {"a": 1, "b": <01ff>}.
[[nodiscard]] std::string describe(const PropertyValue& value);

}  // namespace velora
