#include "catalogue/checkbox.hpp"

#include <algorithm>
#include <array>

#include "catalogue/static_list.hpp"

namespace velora {
namespace {

struct CheckboxRow final {
    LRCheckbox checkbox;
    std::string_view rawValue;
    std::string_view title;
    std::array<LRPanelLocation, 1> locations;
    StaticList<std::string_view, 2> acceptedHelpTexts;
};

constexpr auto right = LRPanelLocation::Position::right;

constexpr std::array<CheckboxRow, 4> rows{{
    {LRCheckbox::removeChromaticAberration,
     "Remove Chromatic Aberration",
     "Remove Chromatic Aberration (Disable/Enable)",
     {{{right, true, "Remove Chromatic Aberration"}}},
     {"Remove lateral chromatic aberration"}},
    {LRCheckbox::profileCorrections,
     "Profile Corrections",
     "Profile Corrections (Disable/Enable)",
     {{{right, true, "Enable Profile Corrections"}}},
     {}},
    {LRCheckbox::invertSelectedMask,
     "Invert Selected Mask",
     "Invert Selected Mask (Disable/Enable)",
     {{{right, true, "Invert"}}},
     {"Turn on invert (')", "Turn off invert (')"}},
    {LRCheckbox::constrainCrop,
     "Constrain Crop",
     "Constrain Crop (Disable/Enable)",
     {{{right, true, "Constrain Crop"}}},
     {"Constrains the crop to the original image area"}},
}};

constexpr bool rowsInDeclarationOrder() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (caseIndex(rows[i].checkbox) != i) return false;
    }
    return rows.size() == allCases<LRCheckbox>().size();
}
static_assert(rowsInDeclarationOrder());

const CheckboxRow& row(LRCheckbox checkbox) {
    return rows[caseIndex(checkbox)];
}

}  // namespace

std::string_view rawValue(LRCheckbox checkbox) {
    return row(checkbox).rawValue;
}

std::string_view title(LRCheckbox checkbox) {
    return row(checkbox).title;
}

std::span<const LRPanelLocation> locations(LRCheckbox checkbox) {
    return row(checkbox).locations;
}

std::span<const std::string_view> acceptedHelpTexts(LRCheckbox checkbox) {
    return row(checkbox).acceptedHelpTexts.span();
}

bool acceptsHelpText(LRCheckbox checkbox, std::optional<std::string_view> helpText) {
    if (!helpText) return true;
    const auto accepted = acceptedHelpTexts(checkbox);
    return std::find(accepted.begin(), accepted.end(), *helpText) != accepted.end();
}

}  // namespace velora
