#pragma once

// Thread-safety: any one thread at a time (the automation thread); the Accessibility port
// must allow calls from it. The English titles are constant.
//
// Which language Lightroom shows. Every lookup compares Lightroom's English titles, so a
// Lightroom set to another language finds nothing; its menu bar tells the language in a few
// reads, once, when Lightroom starts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/ax_failure.hpp"
#include "platform/accessibility.hpp"
#include "support/result.hpp"

namespace velora {

// The most top-level items read; a menu bar has a dozen.
inline constexpr std::size_t maximumMenuBarItems = 64;

// The titles of the menu bar's top-level items, in order; items without a title or with an
// empty one (the menus of another module) are left out. The menu bar is the application's
// AXMenuBar, or else its first child with the menu bar role. Empty when there is no menu bar
// yet. Every call goes through a hang guard: once Lightroom does not answer in time, the
// read ends with that failure without asking again; any failed read fails the whole answer.
[[nodiscard]] Result<std::vector<std::string>, AXFailure> readMenuBarTitles(
    Accessibility& accessibility, const AXElement& application);

// The top-level menu titles the catalogue's menu locations start from ("File", "Edit",
// "Library", "Photo", "Develop", ...), each once.
[[nodiscard]] const std::vector<std::string_view>& englishTopLevelMenuTitles();

// Whether menu bar titles show Lightroom in English: true when one of them is one of the
// English top-level titles. None when there are no titles to judge by.
[[nodiscard]] std::optional<bool> showsEnglishMenus(const std::vector<std::string>& titles);

}  // namespace velora
