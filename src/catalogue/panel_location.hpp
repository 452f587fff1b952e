#pragma once

// Thread-safety: constant catalogue data; any thread.

#include <array>
#include <string_view>

#include "catalogue/enum_cases.hpp"

namespace velora {

// Where a control sits in one of Lightroom's side panels. `name` is the accessibility name
// Lightroom exposes the control under; in the catalogue it refers to static text.
struct LRPanelLocation final {
    enum class Position { left, right };

    Position position = Position::right;
    bool isInsideScrollPanel = false;
    std::string_view name;

    bool operator==(const LRPanelLocation&) const = default;
};

// "left", "right"
[[nodiscard]] std::string_view rawValue(LRPanelLocation::Position position);

template <>
struct EnumCases<LRPanelLocation::Position> {
    static constexpr auto all = sequentialCases<LRPanelLocation::Position, 2>();
};

}  // namespace velora
