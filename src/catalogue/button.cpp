/*
 * Holds the button catalogue as one constexpr row per case, indexed by the case's declaration
 * index. A static_assert checks that the rows follow declaration order and cover every case. Each
 * accessor simply returns a field of that row.
 */
#include "catalogue/button.hpp"

#include <array>

namespace velora {
namespace {

struct ButtonRow final {
    LRButton button;
    std::string_view rawValue;
    std::string_view title;
    std::array<LRPanelLocation, 2> locations;
    std::optional<std::string_view> requiredHelpText;
};

constexpr auto right = LRPanelLocation::Position::right;

// Each button is looked for in the right panel's scroll area first, then directly in the panel.
// The two buttons tell same-titled candidates apart by help text: one needs a fixed text, the
// other must have none.
constexpr std::array<ButtonRow, 2> rows{{
    {LRButton::autoStraighten,
     "autoStraighten",
     "Auto Straighten (w/ Crop Tool Open)",
     {{{right, true, "Auto"}, {right, false, "Auto"}}},
     "Automatically straighten the photo."},
    {LRButton::updateTransform,
     "updateTransform",
     "Update Transform",
     {{{right, true, "Update"}, {right, false, "Update"}}},
     std::nullopt},
}};

// Needed because row() indexes by caseIndex. A reordered or missing row would give another
// button's data.
constexpr bool rowsInDeclarationOrder() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (caseIndex(rows[i].button) != i) return false;
    }
    return rows.size() == allCases<LRButton>().size();
}
static_assert(rowsInDeclarationOrder());

const ButtonRow& row(LRButton button) {
    return rows[caseIndex(button)];
}

}  // namespace

std::string_view rawValue(LRButton button) {
    return row(button).rawValue;
}

std::string_view title(LRButton button) {
    return row(button).title;
}

std::span<const LRPanelLocation> locations(LRButton button) {
    return row(button).locations;
}

std::optional<std::string_view> requiredHelpText(LRButton button) {
    return row(button).requiredHelpText;
}

// A comparison of optionals: std::nullopt matches only a candidate with no help text, and a
// required text matches only that exact text.
bool acceptsHelpText(LRButton button, std::optional<std::string_view> helpText) {
    return helpText == requiredHelpText(button);
}

}  // namespace velora
