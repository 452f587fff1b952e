#pragma once

// Thread-safety: the thread that makes the calls (a key's job on the automation thread, or a
// test); no state of its own.
//
// Finding a command in Lightroom's menu bar, and the two questions the slider action asks
// of the menus: is a top-level menu there (the Library module shows "Library"), and does a
// menu item show a check mark.

#include <string_view>

#include "automation/ax_control.hpp"
#include "catalogue/menu_item.hpp"
#include "catalogue/menu_location.hpp"

namespace velora {

// Walks each location's menu path down from the menu bar and matches the item's title by
// the location's strategies. A menu that cannot be reached gives up that location only; a
// title that cannot be read in the final menu ends the search.
[[nodiscard]] AXFindResult<LRMenuLocation> findElement(Accessibility& accessibility,
                                                       const AXElement& application,
                                                       LRMenuItem item);

// Whether the menu bar has a top-level item titled exactly `title`; false on any failure.
[[nodiscard]] bool menuBarHasItem(Accessibility& accessibility, const AXElement& application,
                                  std::string_view title);

// Whether a menu item shows a mark; false for anything else and on any failure.
[[nodiscard]] bool isMenuItemChecked(Accessibility& accessibility, const AXElement& element);

static_assert(AXControl<LRMenuItem>);

}  // namespace velora
