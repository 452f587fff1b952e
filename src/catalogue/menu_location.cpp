#include "catalogue/menu_location.hpp"

namespace velora {
namespace {

template <class Menu>
std::vector<std::string_view> pathWithSubmenu(std::string_view title, const Menu& menu) {
    if (!menu.submenu) return {title};
    return {title, rawValue(*menu.submenu)};
}

struct MenuPathOf final {
    std::vector<std::string_view> operator()(const LRMenuLocation::Library& menu) const {
        return pathWithSubmenu("Library", menu);
    }
    std::vector<std::string_view> operator()(const LRMenuLocation::Photo& menu) const {
        return pathWithSubmenu("Photo", menu);
    }
    std::vector<std::string_view> operator()(const LRMenuLocation::Tools& menu) const {
        return pathWithSubmenu("Tools", menu);
    }
    std::vector<std::string_view> operator()(const LRMenuLocation::View& menu) const {
        return pathWithSubmenu("View", menu);
    }
    std::vector<std::string_view> operator()(const LRMenuLocation::Window& menu) const {
        return pathWithSubmenu("Window", menu);
    }
    std::vector<std::string_view> operator()(const LRMenuLocation::File&) const { return {"File"}; }
    std::vector<std::string_view> operator()(const LRMenuLocation::Edit&) const { return {"Edit"}; }
    std::vector<std::string_view> operator()(const LRMenuLocation::Develop&) const {
        return {"Develop"};
    }
    std::vector<std::string_view> operator()(const LRMenuLocation::Settings&) const {
        return {"Settings"};
    }
    std::vector<std::string_view> operator()(const LRMenuLocation::Metadata&) const {
        return {"Metadata"};
    }
};

}  // namespace

std::vector<std::string_view> menuPath(const LRMenuLocation::Item& item) {
    return std::visit(MenuPathOf{}, item);
}

bool matchesTitle(const LRMenuLocation& location, std::string_view title) {
    switch (location.matchStrategy) {
        case LRMenuLocation::MatchStrategy::exact:
            return title == location.name;
        case LRMenuLocation::MatchStrategy::prefix:
            return title.starts_with(location.name);
        case LRMenuLocation::MatchStrategy::suffix:
            return title.ends_with(location.name);
    }
    return false;
}

std::string_view rawValue(LRMenuLocation::SearchStrategy strategy) {
    switch (strategy) {
        case LRMenuLocation::SearchStrategy::first:
            return "first";
        case LRMenuLocation::SearchStrategy::last:
            return "last";
    }
    return {};
}

std::string_view rawValue(LRMenuLocation::MatchStrategy strategy) {
    switch (strategy) {
        case LRMenuLocation::MatchStrategy::exact:
            return "exact";
        case LRMenuLocation::MatchStrategy::prefix:
            return "prefix";
        case LRMenuLocation::MatchStrategy::suffix:
            return "suffix";
    }
    return {};
}

std::string_view rawValue(LRMenuLocation::Library::Submenu submenu) {
    switch (submenu) {
        case LRMenuLocation::Library::Submenu::previews:
            return "Previews";
    }
    return {};
}

std::string_view rawValue(LRMenuLocation::Photo::Submenu submenu) {
    using enum LRMenuLocation::Photo::Submenu;
    switch (submenu) {
        case editIn:
            return "Edit In";
        case photoMerge:
            return "Photo Merge";
        case setColorLabel:
            return "Set Color Label";
        case developSettings:
            return "Develop Settings";
        case setFlag:
            return "Set Flag";
        case setRating:
            return "Set Rating";
    }
    return {};
}

std::string_view rawValue(LRMenuLocation::Tools::Submenu submenu) {
    using enum LRMenuLocation::Tools::Submenu;
    switch (submenu) {
        case createNewMask:
            return "Create New Mask";
        case addToMask:
            return "Add to Mask with";
        case subtractFromMask:
            return "Subtract from Mask with";
        case intersectMask:
            return "Intersect Mask with";
        case maskOverlay:
            return "Mask Overlay";
        case targetAdjustment:
            return "Target Adjustment";
    }
    return {};
}

std::string_view rawValue(LRMenuLocation::View::Submenu submenu) {
    using enum LRMenuLocation::View::Submenu;
    switch (submenu) {
        case beforeAfter:
            return "Before / After";
        case createNewMask:
            return "Create New Mask";
        case loupeInfo:
            return "Loupe Info";
    }
    return {};
}

std::string_view rawValue(LRMenuLocation::Window::Submenu submenu) {
    using enum LRMenuLocation::Window::Submenu;
    switch (submenu) {
        case secondaryDisplay:
            return "Secondary Display";
        case screenMode:
            return "Screen Mode";
    }
    return {};
}

}  // namespace velora
