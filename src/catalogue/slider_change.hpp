#pragma once

// Thread-safety: constant catalogue data and pure functions; any thread.
//
// The factors a slider change is multiplied by while the smaller or larger change's
// modifier key is held. Each factor enumeration has a double raw value and names one case
// as its defaultChange, the factor used while personalized changes are off.

#include <concepts>
#include <string>

#include "catalogue/decimal_text.hpp"
#include "catalogue/enum_cases.hpp"

namespace velora {

enum class SmallerChange { x0_25, x0_50, x0_75 };

// 1.5 to 10 in steps of 0.5; the name is "x", the integer part, "_" and the first decimal.
enum class LargerChange {
    x1_5,
    x2_0,
    x2_5,
    x3_0,
    x3_5,
    x4_0,
    x4_5,
    x5_0,
    x5_5,
    x6_0,
    x6_5,
    x7_0,
    x7_5,
    x8_0,
    x8_5,
    x9_0,
    x9_5,
    x10_0
};

// The factor: 0.25, 0.5, 0.75.
[[nodiscard]] constexpr double rawValue(SmallerChange change) {
    return 0.25 * static_cast<double>(caseIndex(change) + 1);
}

// The factor: 1.5, 2.0, ... 10.0.
[[nodiscard]] constexpr double rawValue(LargerChange change) {
    return 1.5 + 0.5 * static_cast<double>(caseIndex(change));
}

template <>
struct EnumCases<SmallerChange> {
    static constexpr auto all = sequentialCases<SmallerChange, 3>();
};

template <>
struct EnumCases<LargerChange> {
    static constexpr auto all = sequentialCases<LargerChange, 18>();
};

template <class Change>
struct ChangeTraits;

template <>
struct ChangeTraits<SmallerChange> {
    static constexpr SmallerChange defaultChange = SmallerChange::x0_50;
};

template <>
struct ChangeTraits<LargerChange> {
    static constexpr LargerChange defaultChange = LargerChange::x2_0;
};

// The contract the two factor enumerations share.
template <class Change>
concept LRSliderChange = NumberRawValueEnum<Change> && requires {
    { ChangeTraits<Change>::defaultChange } -> std::convertible_to<Change>;
};

template <LRSliderChange Change>
inline constexpr Change defaultChange = ChangeTraits<Change>::defaultChange;

// The factor as the plug-in reads it: "0.25", "0.5", "2.0", "10.0".
template <LRSliderChange Change>
[[nodiscard]] std::string changeText(Change change) {
    return decimalText(rawValue(change));
}

}  // namespace velora
