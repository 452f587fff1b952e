#pragma once

// Thread-safety: constant catalogue data; any thread.

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/enum_cases.hpp"

namespace velora {

// Where a command sits in Lightroom's menu bar: the menu that holds it (a top-level menu,
// or a submenu one level below it) and the title of its item. `name` refers to static
// catalogue text.
struct LRMenuLocation final {
    enum class SearchStrategy { first, last };
    enum class MatchStrategy { exact, prefix, suffix };

    // The top-level menus. The first five have submenus the catalogue uses; no submenu
    // means the top-level menu itself.
    struct Library final {
        enum class Submenu { previews };
        std::optional<Submenu> submenu;
        bool operator==(const Library&) const = default;
    };
    struct Photo final {
        enum class Submenu {
            editIn,
            photoMerge,
            setColorLabel,
            developSettings,
            setFlag,
            setRating
        };
        std::optional<Submenu> submenu;
        bool operator==(const Photo&) const = default;
    };
    struct Tools final {
        enum class Submenu {
            createNewMask,
            addToMask,
            subtractFromMask,
            intersectMask,
            maskOverlay,
            targetAdjustment
        };
        std::optional<Submenu> submenu;
        bool operator==(const Tools&) const = default;
    };
    struct View final {
        enum class Submenu { beforeAfter, createNewMask, loupeInfo };
        std::optional<Submenu> submenu;
        bool operator==(const View&) const = default;
    };
    struct Window final {
        enum class Submenu { secondaryDisplay, screenMode };
        std::optional<Submenu> submenu;
        bool operator==(const Window&) const = default;
    };
    struct File final {
        bool operator==(const File&) const = default;
    };
    struct Edit final {
        bool operator==(const Edit&) const = default;
    };
    struct Develop final {
        bool operator==(const Develop&) const = default;
    };
    struct Settings final {
        bool operator==(const Settings&) const = default;
    };
    struct Metadata final {
        bool operator==(const Metadata&) const = default;
    };

    using Item =
        std::variant<Library, Photo, Tools, View, Window, File, Edit, Develop, Settings, Metadata>;

    Item item;
    std::string_view name;
    SearchStrategy searchStrategy = SearchStrategy::first;
    MatchStrategy matchStrategy = MatchStrategy::exact;

    bool operator==(const LRMenuLocation&) const = default;
};

// The menu titles from the menu bar down to the menu that holds the item:
// photo(developSettings) gives "Photo", "Develop Settings"; photo alone gives "Photo".
[[nodiscard]] std::vector<std::string_view> menuPath(const LRMenuLocation::Item& item);

// Whether a menu item titled `title` is the one `location` names, by its match strategy.
[[nodiscard]] bool matchesTitle(const LRMenuLocation& location, std::string_view title);

// Raw values: "first"/"last", "exact"/"prefix"/"suffix", and the submenu titles.
[[nodiscard]] std::string_view rawValue(LRMenuLocation::SearchStrategy strategy);
[[nodiscard]] std::string_view rawValue(LRMenuLocation::MatchStrategy strategy);
[[nodiscard]] std::string_view rawValue(LRMenuLocation::Library::Submenu submenu);
[[nodiscard]] std::string_view rawValue(LRMenuLocation::Photo::Submenu submenu);
[[nodiscard]] std::string_view rawValue(LRMenuLocation::Tools::Submenu submenu);
[[nodiscard]] std::string_view rawValue(LRMenuLocation::View::Submenu submenu);
[[nodiscard]] std::string_view rawValue(LRMenuLocation::Window::Submenu submenu);

template <>
struct EnumCases<LRMenuLocation::SearchStrategy> {
    static constexpr auto all = sequentialCases<LRMenuLocation::SearchStrategy, 2>();
};
template <>
struct EnumCases<LRMenuLocation::MatchStrategy> {
    static constexpr auto all = sequentialCases<LRMenuLocation::MatchStrategy, 3>();
};
template <>
struct EnumCases<LRMenuLocation::Library::Submenu> {
    static constexpr auto all = sequentialCases<LRMenuLocation::Library::Submenu, 1>();
};
template <>
struct EnumCases<LRMenuLocation::Photo::Submenu> {
    static constexpr auto all = sequentialCases<LRMenuLocation::Photo::Submenu, 6>();
};
template <>
struct EnumCases<LRMenuLocation::Tools::Submenu> {
    static constexpr auto all = sequentialCases<LRMenuLocation::Tools::Submenu, 6>();
};
template <>
struct EnumCases<LRMenuLocation::View::Submenu> {
    static constexpr auto all = sequentialCases<LRMenuLocation::View::Submenu, 3>();
};
template <>
struct EnumCases<LRMenuLocation::Window::Submenu> {
    static constexpr auto all = sequentialCases<LRMenuLocation::Window::Submenu, 2>();
};

}  // namespace velora
