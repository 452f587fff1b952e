#pragma once

// Thread-safety: constant data; any thread.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

namespace velora {

// A short list of at most `capacity` values that can live in a constexpr table, so that
// rows with one to four locations or help texts share one row type.
template <class T, std::size_t capacity>
struct StaticList final {
    std::array<T, capacity> items{};
    std::size_t count = 0;

    constexpr StaticList() = default;
    constexpr StaticList(std::initializer_list<T> values) {
        // A list longer than the capacity is a mistake in a table; it stops the build.
        if (values.size() > capacity) throw "StaticList: too many values";
        for (const T& value : values) items[count++] = value;
    }

    [[nodiscard]] constexpr std::span<const T> span() const { return {items.data(), count}; }
};

}  // namespace velora
