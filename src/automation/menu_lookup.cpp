#include "automation/menu_lookup.hpp"

#include <optional>
#include <string>
#include <vector>

#include "automation/ax_element_access.hpp"
#include "automation/ax_names.hpp"
#include "automation/ax_roles.hpp"

namespace velora {

namespace {

using Elements = std::vector<AXElement>;

// The children of an element; none when they cannot be read or there are none.
std::optional<Elements> childrenOrNone(Accessibility& accessibility, const AXElement& element) {
    auto children = readElements(accessibility, element, axAttribute::children);
    if (!children || !*children || (*children)->empty()) return std::nullopt;
    return std::move(**children);
}

// The application's first child with the menu bar role; a child whose role is absent is
// passed over, one whose role cannot be read is a failure.
Result<std::optional<AXElement>, AXFailure> menuBar(Accessibility& accessibility,
                                                    const AXElement& application) {
    const auto children = readElements(accessibility, application, axAttribute::children);
    if (!children) return fail(children.error());
    if (!*children) return std::optional<AXElement>();
    return firstWithRole(accessibility, **children, AXRole::menuBar);
}

// The children of the first child titled exactly `title`, asked for in the same trip as its
// title; none when no child has the title, a read fails or that child has no children.
std::optional<Elements> childrenOfChildTitled(Accessibility& accessibility,
                                              const Elements& children, std::string_view title) {
    for (const auto& child : children) {
        const auto values =
            readAttributes(accessibility, child, {axAttribute::title, axAttribute::children});
        const auto childTitle = values.text(axAttribute::title);
        if (!childTitle) return std::nullopt;
        if (!*childTitle || **childTitle != title) continue;
        auto itsChildren = values.elements(axAttribute::children);
        if (!itsChildren || !*itsChildren || (*itsChildren)->empty()) return std::nullopt;
        return std::move(**itsChildren);
    }
    return std::nullopt;
}

// Walks from the menu bar down the path: each title's item, then the menu it opens (its
// first child). None when the way is blocked anywhere.
std::optional<AXElement> menuAt(Accessibility& accessibility, const AXElement& bar,
                                const std::vector<std::string_view>& path) {
    AXElement current = bar;
    for (const auto title : path) {
        const auto children = childrenOrNone(accessibility, current);
        if (!children) return std::nullopt;
        const auto menu = childrenOfChildTitled(accessibility, *children, title);
        if (!menu) return std::nullopt;
        current = menu->front();
    }
    return current;
}

// The item of the menu that matches the location, searched from the end the location asks
// for. A title that cannot be read ends the whole search.
Result<std::optional<AXElement>, AXFailure> itemInMenu(Accessibility& accessibility,
                                                       const Elements& items,
                                                       const LRMenuLocation& location) {
    const auto matches = [&](const AXElement& item) -> Result<bool, AXFailure> {
        const auto title = readText(accessibility, item, axAttribute::title);
        if (!title) return fail(title.error());
        return *title && matchesTitle(location, **title);
    };
    const auto search = [&](auto first, auto last) -> Result<std::optional<AXElement>, AXFailure> {
        for (; first != last; ++first) {
            const AXElement& item = *first;
            const auto matched = matches(item);
            if (!matched) return fail(matched.error());
            if (*matched) return std::optional<AXElement>(item);
        }
        return std::optional<AXElement>();
    };
    if (location.searchStrategy == LRMenuLocation::SearchStrategy::last) {
        return search(items.rbegin(), items.rend());
    }
    return search(items.begin(), items.end());
}

}  // namespace

AXFindResult<LRMenuLocation> findElement(Accessibility& accessibility, const AXElement& application,
                                         LRMenuItem item) {
    const auto bar = menuBar(accessibility, application);
    if (!bar) return fail(AXLookupError(bar.error()));
    if (!*bar) return fail(AXLookupError(AXControlError::notFound));
    for (const LRMenuLocation& location : locations(item)) {
        const auto menu = menuAt(accessibility, **bar, menuPath(location.item));
        if (!menu) continue;
        const auto items = readElements(accessibility, *menu, axAttribute::children);
        if (!items || !*items) continue;
        const auto found = itemInMenu(accessibility, **items, location);
        if (!found) return fail(AXLookupError(found.error()));
        if (*found) return AXFoundElement<LRMenuLocation>{**found, location};
    }
    return fail(AXLookupError(AXControlError::notFound));
}

bool menuBarHasItem(Accessibility& accessibility, const AXElement& application,
                    std::string_view title) {
    const auto bar = menuBar(accessibility, application);
    if (!bar || !*bar) return false;
    const auto items = readElements(accessibility, **bar, axAttribute::children);
    if (!items || !*items) return false;
    for (const auto& item : **items) {
        const auto itemTitle = readText(accessibility, item, axAttribute::title);
        if (!itemTitle) return false;
        if (*itemTitle && **itemTitle == title) return true;
    }
    return false;
}

bool isMenuItemChecked(Accessibility& accessibility, const AXElement& element) {
    // The role and the mark in one trip; the mark counts only on a menu item.
    const auto values =
        readAttributes(accessibility, element, {axAttribute::role, axAttribute::menuItemMarkChar});
    const auto role = values.text(axAttribute::role);
    if (!role || !*role || !roleMatches(std::string_view(**role), AXRole::menuItem)) return false;
    // Any error, or a value that is not text, means no mark.
    const auto mark = values.text(axAttribute::menuItemMarkChar);
    return mark && *mark && !(*mark)->empty();
}

}  // namespace velora
