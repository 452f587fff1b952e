#include "ui/defaults_binding.hpp"

#include <limits>
#include <memory>

namespace velora {
namespace {

int clampedToInt(std::int64_t value) {
    constexpr std::int64_t low = std::numeric_limits<int>::min();
    constexpr std::int64_t high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, low, high));
}

}  // namespace

Binding<int> userDefaultsIntegerBinding(UserDefaults& defaults, std::string key, int defaultValue) {
    const auto stored = defaults.integer(key);
    auto value = std::make_shared<Observable<int>>(stored ? clampedToInt(*stored) : defaultValue);
    return Binding<int>(
        [value] { return value->value(); },
        [value, &defaults, key](const int& newValue) {
            defaults.set(key, PropertyValue(static_cast<std::int64_t>(newValue)));
            (void)defaults.synchronize();
            value->set(newValue);
        },
        [value](std::function<void()> changed) {
            return value->subscribe([changed = std::move(changed)](const int&) { changed(); });
        });
}

}  // namespace velora
