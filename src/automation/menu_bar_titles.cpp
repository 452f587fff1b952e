#include "automation/menu_bar_titles.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "automation/ax_element_access.hpp"
#include "automation/ax_hang_guard.hpp"
#include "automation/ax_names.hpp"
#include "automation/ax_roles.hpp"
#include "catalogue/menu_location.hpp"

namespace velora {
namespace {

constexpr std::string_view menuBarAttribute = "AXMenuBar";

using Elements = std::vector<AXElement>;

// The menu bar: the application's own attribute, else its first child with the menu bar
// role (a child whose role is absent is passed over). None when there is none.
Result<std::optional<AXElement>, AXFailure> findMenuBar(Accessibility& accessibility,
                                                        const AXElement& application) {
    const auto values =
        readAttributes(accessibility, application, {menuBarAttribute, axAttribute::children});
    const auto bar = values.read<AXElement>(menuBarAttribute);
    if (!bar) return fail(bar.error());
    if (*bar) return *bar;
    const auto children = values.elements(axAttribute::children);
    if (!children) return fail(children.error());
    if (!*children) return std::optional<AXElement>();
    return firstWithRole(accessibility, **children, AXRole::menuBar);
}

Result<std::vector<std::string>, AXFailure> titlesOfMenuBar(Accessibility& accessibility,
                                                            const AXElement& application) {
    const auto bar = findMenuBar(accessibility, application);
    if (!bar) return fail(bar.error());
    std::vector<std::string> titles;
    if (!*bar) return titles;
    const auto items = readElements(accessibility, **bar, axAttribute::children);
    if (!items) return fail(items.error());
    if (!*items) return titles;
    const auto count = std::min((*items)->size(), maximumMenuBarItems);
    for (std::size_t i = 0; i < count; ++i) {
        const auto title = readAttributes(accessibility, (**items)[i], {axAttribute::title})
                               .text(axAttribute::title);
        if (!title) return fail(title.error());
        if (*title && !(*title)->empty()) titles.push_back(std::move(**title));
    }
    return titles;
}

template <std::size_t... Index>
std::vector<std::string_view> topLevelTitles(std::index_sequence<Index...>) {
    std::vector<std::string_view> titles;
    const auto add = [&titles](const LRMenuLocation::Item& item) {
        const auto path = menuPath(item);
        if (!path.empty() && std::ranges::find(titles, path.front()) == titles.end())
            titles.push_back(path.front());
    };
    (add(LRMenuLocation::Item(std::in_place_index<Index>)), ...);
    return titles;
}

}  // namespace

Result<std::vector<std::string>, AXFailure> readMenuBarTitles(Accessibility& accessibility,
                                                              const AXElement& application) {
    AXHangGuard guard(accessibility);
    auto titles = titlesOfMenuBar(guard, application);
    if (guard.hasGivenUp()) return fail(AXFailure{axError::cannotComplete});
    return titles;
}

const std::vector<std::string_view>& englishTopLevelMenuTitles() {
    static const auto titles =
        topLevelTitles(std::make_index_sequence<std::variant_size_v<LRMenuLocation::Item>>());
    return titles;
}

std::optional<bool> showsEnglishMenus(const std::vector<std::string>& titles) {
    if (titles.empty()) return std::nullopt;
    const auto& english = englishTopLevelMenuTitles();
    return std::ranges::any_of(titles, [&english](const std::string& title) {
        return std::ranges::find(english, std::string_view(title)) != english.end();
    });
}

}  // namespace velora
