#include "automation/panel_lookup.hpp"

#include <optional>
#include <string>

#include "automation/ax_element_access.hpp"
#include "automation/ax_names.hpp"
#include "automation/ax_roles.hpp"

namespace velora {

namespace {

using Elements = std::vector<AXElement>;
using ElementsResult = Result<Elements, AXLookupError>;

constexpr std::string_view panelIdentifier(LRPanelLocation::Position position) {
    return position == LRPanelLocation::Position::left ? "left" : "right";
}

std::optional<std::string_view> view(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

// The panel window: the first of the application's windows with the panel's identifier and
// at least one child. Windows that cannot be read are passed over.
Result<AXElement, AXLookupError> panelWindow(Accessibility& accessibility,
                                             const AXElement& application,
                                             LRPanelLocation::Position position) {
    const auto windows = readElements(accessibility, application, axAttribute::windows);
    if (!windows) return fail(AXLookupError(windows.error()));
    if (!*windows) return fail(AXLookupError(AXControlError::missingPanel));
    for (const auto& window : **windows) {
        // The identifier first: it rules out the other panel and the document window, while
        // every window has children.
        const auto identifier = readText(accessibility, window, axAttribute::identifier);
        if (!identifier || !*identifier || **identifier != panelIdentifier(position)) continue;
        const auto count = countValues(accessibility, window, axAttribute::children);
        if (!count || !*count || **count < 1) continue;
        return window;
    }
    return fail(AXLookupError(AXControlError::missingPanel));
}

// The panel's first scroll area with children; failures to read end the search.
Result<AXElement, AXLookupError> scrollArea(Accessibility& accessibility, const AXElement& panel) {
    const auto children = readElements(accessibility, panel, axAttribute::children);
    if (!children) return fail(AXLookupError(children.error()));
    if (!*children) return fail(AXLookupError(AXControlError::missingScrollArea));
    for (const auto& child : **children) {
        const auto isScrollArea = hasRole(accessibility, child, AXRole::scrollArea);
        if (!isScrollArea) return fail(AXLookupError(isScrollArea.error()));
        if (!*isScrollArea) continue;
        const auto count = countValues(accessibility, child, axAttribute::children);
        if (!count) return fail(AXLookupError(count.error()));
        if (*count && **count >= 1) return child;
    }
    return fail(AXLookupError(AXControlError::missingScrollArea));
}

// The text a slider's label is known by: its identifier, or its text when it has none.
// Unreadable counts as no text.
std::optional<std::string> labelText(Accessibility& accessibility, const AXElement& label) {
    const auto identifier = readText(accessibility, label, axAttribute::identifier);
    if (!identifier) return std::nullopt;
    if (*identifier) return **identifier;
    const auto text = readText(accessibility, label, axAttribute::value);
    if (!text) return std::nullopt;
    return *text;
}

std::optional<AXElement> sliderAfterLabel(Accessibility& accessibility, const Elements& children,
                                          std::string_view name) {
    for (std::size_t i = 0; i + 1 < children.size(); ++i) {
        // The candidate's role first: only one pair in three or so holds a slider, while
        // reading a label that is no label may take two reads.
        const auto isSlider = hasRole(accessibility, children[i + 1], AXRole::slider);
        if (!isSlider || !*isSlider) continue;
        if (labelText(accessibility, children[i]) == name) return children[i + 1];
    }
    return std::nullopt;
}

// A titled control (checkbox or button) whose help text the control accepts. Any read that
// fails ends the search with that failure.
template <class Control>
Result<std::optional<AXElement>, AXLookupError> titledControl(Accessibility& accessibility,
                                                              const Elements& children,
                                                              std::size_t first, AXRole role,
                                                              std::string_view title,
                                                              Control control) {
    for (std::size_t i = first; i < children.size(); ++i) {
        const auto& child = children[i];
        const auto hasTheRole = hasRole(accessibility, child, role);
        if (!hasTheRole) return fail(AXLookupError(hasTheRole.error()));
        if (!*hasTheRole) continue;
        const auto childTitle = readText(accessibility, child, axAttribute::title);
        if (!childTitle) return fail(AXLookupError(childTitle.error()));
        if (!*childTitle || **childTitle != title) continue;
        const auto help = readText(accessibility, child, axAttribute::help);
        if (!help) return fail(AXLookupError(help.error()));
        if (acceptsHelpText(control, view(*help))) return std::optional<AXElement>(child);
    }
    return std::optional<AXElement>();
}

// Tries the candidate locations in order; `match` looks for the control among one
// container's children. A container that cannot be read ends the search.
template <class Locations, class Match>
AXFindResult<LRPanelLocation> searchLocations(Accessibility& accessibility,
                                              const AXElement& application,
                                              const Locations& candidates, Match match) {
    for (const LRPanelLocation& location : candidates) {
        const auto children = panelChildren(accessibility, application, location.position,
                                            location.isInsideScrollPanel);
        if (!children) return fail(children.error());
        const Result<std::optional<AXElement>, AXLookupError> found = match(*children, location);
        if (!found) return fail(found.error());
        if (*found) return AXFoundElement<LRPanelLocation>{**found, location};
    }
    return fail(AXLookupError(AXControlError::notFound));
}

}  // namespace

Result<std::vector<AXElement>, AXLookupError> panelChildren(Accessibility& accessibility,
                                                            const AXElement& application,
                                                            LRPanelLocation::Position position,
                                                            bool isInsideScrollPanel) {
    auto container = panelWindow(accessibility, application, position);
    if (!container) return fail(container.error());
    if (isInsideScrollPanel) {
        container = scrollArea(accessibility, *container);
        if (!container) return fail(container.error());
    }
    const auto children = readElements(accessibility, *container, axAttribute::children);
    if (!children) return fail(AXLookupError(children.error()));
    if (!*children || (*children)->empty()) return fail(AXLookupError(AXControlError::emptyPanel));
    return std::move(**children);
}

AXFindResult<LRPanelLocation> findElement(Accessibility& accessibility,
                                          const AXElement& application, LRSlider slider) {
    std::vector<LRPanelLocation> candidates(locations(slider).begin(), locations(slider).end());
    if (slider == LRSlider::temperature) candidates.push_back(incrementalTemperatureLocation);
    return searchLocations(
        accessibility, application, candidates,
        [&](const Elements& children,
            const LRPanelLocation& location) -> Result<std::optional<AXElement>, AXLookupError> {
            return sliderAfterLabel(accessibility, children, location.name);
        });
}

AXFindResult<LRPanelLocation> findElement(Accessibility& accessibility,
                                          const AXElement& application, LRCheckbox checkbox) {
    return searchLocations(accessibility, application, locations(checkbox),
                           [&](const Elements& children, const LRPanelLocation& location) {
                               return titledControl(accessibility, children, 0, AXRole::checkBox,
                                                    location.name, checkbox);
                           });
}

AXFindResult<LRPanelLocation> findElement(Accessibility& accessibility,
                                          const AXElement& application, LRButton button) {
    // A container's first child is never taken for a button.
    return searchLocations(accessibility, application, locations(button),
                           [&](const Elements& children, const LRPanelLocation& location) {
                               return titledControl(accessibility, children, 1, AXRole::button,
                                                    location.name, button);
                           });
}

}  // namespace velora
