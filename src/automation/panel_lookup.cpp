#include "automation/panel_lookup.hpp"

#include <cstdint>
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

// The number of children as countValues answers it, taken from the children read in the
// same trip; only when that read gave no list is the count asked for, so that its own rules
// for absent and failed answers decide.
AXRead<std::int64_t> childCount(Accessibility& accessibility, const AXElement& element,
                                const AXAttributeValues& values) {
    const auto children = values.elements(axAttribute::children);
    if (children && *children) {
        return std::optional<std::int64_t>(static_cast<std::int64_t>((*children)->size()));
    }
    return countValues(accessibility, element, axAttribute::children);
}

// The panel window: the first of the application's windows with the panel's identifier and
// at least one child. Windows that cannot be read are passed over. Each window is asked for
// its identifier and children in one trip; within an action, the children read later come
// from that trip (see AXReadMemo).
Result<AXElement, AXLookupError> panelWindow(Accessibility& accessibility,
                                             const AXElement& application,
                                             LRPanelLocation::Position position) {
    const auto windows = readElements(accessibility, application, axAttribute::windows);
    if (!windows) return fail(AXLookupError(windows.error()));
    if (!*windows) return fail(AXLookupError(AXControlError::missingPanel));
    for (const auto& window : **windows) {
        const auto values =
            readAttributes(accessibility, window, {axAttribute::identifier, axAttribute::children});
        const auto identifier = values.text(axAttribute::identifier);
        if (!identifier || !*identifier || **identifier != panelIdentifier(position)) continue;
        const auto count = childCount(accessibility, window, values);
        if (!count || !*count || **count < 1) continue;
        return window;
    }
    return fail(AXLookupError(AXControlError::missingPanel));
}

// The panel's first scroll area with children; failures to read end the search. Each child
// is asked for its role and children in one trip.
Result<AXElement, AXLookupError> scrollArea(Accessibility& accessibility, const AXElement& panel) {
    const auto children = readElements(accessibility, panel, axAttribute::children);
    if (!children) return fail(AXLookupError(children.error()));
    if (!*children) return fail(AXLookupError(AXControlError::missingScrollArea));
    for (const auto& child : **children) {
        const auto values =
            readAttributes(accessibility, child, {axAttribute::role, axAttribute::children});
        const auto role = values.text(axAttribute::role);
        if (!role) return fail(AXLookupError(role.error()));
        if (!roleMatches(view(*role), AXRole::scrollArea)) continue;
        const auto count = childCount(accessibility, child, values);
        if (!count) return fail(AXLookupError(count.error()));
        if (*count && **count >= 1) return child;
    }
    return fail(AXLookupError(AXControlError::missingScrollArea));
}

// What every walk over a container's children asks of a child, in one trip: the slider walk
// looks at the role and label text, the checkbox and button walks at the role, title and
// help text. Asking all of it each time lets a second walk over the same panel in the same
// key press (the constrain-crop checkbox after a transform slider) find it in hand.
std::vector<std::string_view> childAttributes() {
    return {axAttribute::role, axAttribute::identifier, axAttribute::value, axAttribute::title,
            axAttribute::help};
}

// What the slider walk knows of a child after one trip: whether it is a slider, and the
// text it is known by as a label (its identifier, or its text when it has none). Whatever
// cannot be read counts as no slider and no text.
struct WalkedChild {
    bool isSlider = false;
    std::optional<std::string> labelText;
};

WalkedChild walkedChild(Accessibility& accessibility, const AXElement& element) {
    const auto values = readAttributes(accessibility, element, childAttributes());
    WalkedChild child;
    const auto role = values.text(axAttribute::role);
    child.isSlider = role && roleMatches(view(*role), AXRole::slider);
    const auto identifier = values.text(axAttribute::identifier);
    if (!identifier) return child;
    if (*identifier) {
        child.labelText = **identifier;
    } else if (const auto text = values.text(axAttribute::value); text) {
        child.labelText = *text;
    }
    return child;
}

// The first pair (label, slider) whose label is known by the name. A child that cannot be
// read only fails to match, so the order of reads decides nothing and each child is read at
// most once: a pair whose label is already known not to carry the name is passed over
// without reading its candidate. A walk over label, slider and value field triples so reads
// about two children in three.
std::optional<AXElement> sliderAfterLabel(Accessibility& accessibility, const Elements& children,
                                          std::string_view name) {
    std::vector<std::optional<WalkedChild>> known(children.size());
    const auto child = [&](std::size_t index) -> const WalkedChild& {
        if (!known[index]) known[index] = walkedChild(accessibility, children[index]);
        return *known[index];
    };
    for (std::size_t i = 0; i + 1 < children.size(); ++i) {
        if (known[i] && known[i]->labelText != name) continue;
        if (!child(i + 1).isSlider) continue;
        if (child(i).labelText == name) return children[i + 1];
    }
    return std::nullopt;
}

// A titled control (checkbox or button) whose help text the control accepts. Each child is
// asked for its role, title and help text in one trip; they are looked at in that order, so
// a failure ends the search exactly where reading them one by one would have.
template <class Control>
Result<std::optional<AXElement>, AXLookupError> titledControl(Accessibility& accessibility,
                                                              const Elements& children,
                                                              std::size_t first, AXRole role,
                                                              std::string_view title,
                                                              Control control) {
    for (std::size_t i = first; i < children.size(); ++i) {
        const auto& child = children[i];
        const auto values = readAttributes(accessibility, child, childAttributes());
        const auto childRole = values.text(axAttribute::role);
        if (!childRole) return fail(AXLookupError(childRole.error()));
        if (!roleMatches(view(*childRole), role)) continue;
        const auto childTitle = values.text(axAttribute::title);
        if (!childTitle) return fail(AXLookupError(childTitle.error()));
        if (!*childTitle || **childTitle != title) continue;
        const auto help = values.text(axAttribute::help);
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
