#pragma once

// Thread-safety: constant catalogue data and pure functions; any thread.
//
// The contract of the seven actionable kinds. Each kind is an enum class with per-case
// tables reached through free functions found by argument-dependent lookup:
//
//   rawValue(k)  the case's stable identity (storage keys, mapping files, JSON)
//   title(k)     what the user sees
//   locations(k) for controls: where Lightroom shows them, tried in order
//   commandPath(k) for plug-in commands
//
// and specialises ActionableTraits<Kind> with its Configuration record, its name and the
// prefix of its storage keys. EnumCases<Kind>::all lists the cases in declaration order.

#include <concepts>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/enum_cases.hpp"
#include "catalogue/json_codec.hpp"
#include "catalogue/shortcut_configuration.hpp"

namespace velora {

// Specialised by each kind:
//   using Configuration = ...;                       the record stored per case
//   static constexpr std::string_view kindName;      "LRSlider", ...
//   static constexpr std::string_view storageKeyPrefix;  "Slider - ", ...
template <class Kind>
struct ActionableTraits;

template <class Kind>
using ConfigurationOf = typename ActionableTraits<Kind>::Configuration;

template <class Kind>
concept LRActionable = TextRawValueEnum<Kind> && requires(Kind kind) {
    typename ActionableTraits<Kind>::Configuration;
    { ActionableTraits<Kind>::kindName } -> std::convertible_to<std::string_view>;
    { ActionableTraits<Kind>::storageKeyPrefix } -> std::convertible_to<std::string_view>;
    { title(kind) } -> std::same_as<std::string_view>;
} && JsonCodable<ConfigurationOf<Kind>> && std::equality_comparable<ConfigurationOf<Kind>> &&
    std::default_initializable<ConfigurationOf<Kind>>;

// Kinds bound by exactly one optional shortcut.
template <class Kind>
concept LRShortcutActionable =
    LRActionable<Kind> && std::same_as<ConfigurationOf<Kind>, LRShortcutConfiguration>;

// Kinds that live in Lightroom's window and are found at one of their locations.
template <class Kind>
concept LRControl = LRActionable<Kind> && requires(Kind kind) {
    { locations(kind) } -> std::ranges::contiguous_range;
};

// The location record of a control kind: LRPanelLocation or LRMenuLocation.
template <LRControl Kind>
using LocationOf = std::ranges::range_value_t<decltype(locations(std::declval<Kind>()))>;

// Kinds performed by a command URL to the companion plug-in.
template <class Kind>
concept LRPluginCommand = LRActionable<Kind> && requires(Kind kind) {
    { commandPath(kind) } -> std::same_as<std::string_view>;
};

// Identity for list views; always the raw value.
template <LRActionable Kind>
[[nodiscard]] std::string_view id(Kind kind) {
    return rawValue(kind);
}

// The user defaults key of a case's record: the kind's prefix and the raw value,
// for example "Slider - exposure" or "CheckBox - Invert Selected Mask".
template <LRActionable Kind>
[[nodiscard]] std::string storageKey(Kind kind) {
    return std::string(ActionableTraits<Kind>::storageKeyPrefix) + std::string(rawValue(kind));
}

}  // namespace velora
