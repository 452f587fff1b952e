#include "automation/menu_lookup.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "lookup_test_support.hpp"

namespace velora {
namespace {

using testing_support::failureText;
using testing_support::outcome;

constexpr std::int32_t pid = 78;

constexpr const char* menusModel = R"({"name": "Menus", "application": {
  "role": "AXApplication",
  "children": [
    {"id": "group", "role": "AXGroup"},
    {"id": "menuBar", "role": "AXMenuBar", "children": [
      {"id": "libraryItem", "role": "AXMenuBarItem", "children": [{"role": "AXMenu"}]},
      {"id": "photoItem", "role": "AXMenuBarItem", "attributes": {"AXTitle": "Photo",
                                                                  "AXMenuItemMarkChar": "x"},
       "children": [{"id": "photoMenu", "role": "AXMenu", "children": [
        {"id": "enhance", "role": "AXMenuItem", "attributes": {"AXTitle": "Enhance..."}},
        {"id": "developSettings", "role": "AXMenuItem",
         "attributes": {"AXTitle": "Develop Settings"},
         "children": [{"id": "developSettingsMenu", "role": "AXMenu", "children": [
           {"id": "autoSettings", "role": "AXMenuItem", "attributes": {"AXTitle": "Auto Settings"}}
         ]}]},
        {"id": "editIn", "role": "AXMenuItem", "attributes": {"AXTitle": "Edit In"},
         "children": [{"role": "AXMenu", "children": [
           {"id": "separator", "role": "AXMenuItem", "attributes": {"AXTitle": ""}},
           {"id": "photoshop", "role": "AXMenuItem",
            "attributes": {"AXTitle": "Edit in Adobe Photoshop 2025..."}},
           {"id": "photoshop.old", "role": "AXMenuItem",
            "attributes": {"AXTitle": "Edit in Adobe Photoshop 2024..."}}
         ]}]}
      ]}]},
      {"id": "settingsItem", "role": "AXMenuBarItem", "attributes": {"AXTitle": "Settings"},
       "children": [{"role": "AXMenu", "children": [
         {"id": "autoSettings.2", "role": "AXMenuItem", "attributes": {"AXTitle": "Auto Settings"}}
       ]}]},
      {"id": "viewItem", "role": "AXMenuBarItem", "attributes": {"AXTitle": "View"},
       "children": [{"role": "AXMenu", "children": [
         {"id": "loupe", "role": "AXMenuItem", "attributes": {"AXTitle": "Loupe"}},
         {"id": "untitled", "role": "AXMenuItem"},
         {"id": "loupe.last", "role": "AXMenuItem", "attributes": {"AXTitle": "Loupe"}}
       ]}]},
      {"id": "toolsItem", "role": "AXMenuBarItem", "attributes": {"AXTitle": "Tools"},
       "children": [{"role": "AXMenu", "children": [
         {"id": "masking", "role": "AXMenuItem",
          "attributes": {"AXTitle": "Masking", "AXMenuItemMarkChar": ""}}
       ]}]}
    ]}
  ]}})";

class MenuLookupTest : public testing::Test {
  public:
    void SetUp() override { reload(); }
    void reload() {
        ASSERT_TRUE(ax.loadApplicationJson(pid, menusModel));
        application = ax.createApplicationElement(pid);
    }
    AXElement el(std::string_view id) {
        auto element = ax.element(pid, id);
        EXPECT_TRUE(element) << id;
        return element.value_or(AXElement{});
    }

    SimulatedAccessibility ax;
    AXElement application;
};

using Arrange = std::function<void(MenuLookupTest&)>;
const Arrange nothing = [](MenuLookupTest&) {};

TEST_F(MenuLookupTest, MenuItemLookup) {
    const auto failure = failureText(axError::cannotComplete);
    const std::vector<std::tuple<std::string, Arrange, LRMenuItem, std::string>> cases{
        {"top-level menu", nothing, LRMenuItem::aiDenoise, "enhance"},
        {"submenu", nothing, LRMenuItem::autoSettings, "autoSettings"},
        {"a renamed submenu falls through to the next location",
         [](auto& t) {
             t.ax.setAttribute(t.el("developSettings"), "AXTitle", std::string("Develop"));
         },
         LRMenuItem::autoSettings, "autoSettings.2"},
        {"a submenu without its menu falls through",
         [](auto& t) { t.ax.removeElement(t.el("developSettingsMenu")); }, LRMenuItem::autoSettings,
         "autoSettings.2"},
        {"a title read on the way only gives up the location",
         [](auto& t) {
             t.ax.injectError(t.el("developSettings"), "AXTitle", axError::cannotComplete);
         },
         LRMenuItem::autoSettings, "autoSettings.2"},
        {"a menu bar title that cannot be read blocks every way past it",
         [](auto& t) { t.ax.injectError(t.el("photoItem"), "AXTitle", axError::cannotComplete); },
         LRMenuItem::autoSettings, "notFound"},
        {"after the last location: not found",
         [](auto& t) {
             t.ax.removeElement(t.el("developSettingsMenu"));
             t.ax.removeElement(t.el("settingsItem"));
         },
         LRMenuItem::autoSettings, "notFound"},
        {"search from the last item", nothing, LRMenuItem::goToLibraryLoupeView, "loupe.last"},
        {"match by prefix, first of several", nothing, LRMenuItem::editInPhotoshop, "photoshop"},
        {"a title read in the final menu ends the search",
         [](auto& t) { t.ax.injectError(t.el("separator"), "AXTitle", axError::cannotComplete); },
         LRMenuItem::editInPhotoshop, failure},
        {"a role read before the menu bar ends the search",
         [](auto& t) { t.ax.injectError(t.el("group"), "AXRole", axError::cannotComplete); },
         LRMenuItem::aiDenoise, failure},
        {"a child without role is passed over",
         [](auto& t) { t.ax.injectError(t.el("group"), "AXRole", axError::noValue); },
         LRMenuItem::aiDenoise, "enhance"},
        {"the application's children unreadable",
         [](auto& t) { t.ax.injectError(t.application, "AXChildren", axError::cannotComplete); },
         LRMenuItem::aiDenoise, failure},
        {"no menu bar", [](auto& t) { t.ax.removeElement(t.el("menuBar")); }, LRMenuItem::aiDenoise,
         "notFound"},
    };
    for (const auto& [name, arrange, item, expected] : cases) {
        reload();
        arrange(*this);
        EXPECT_EQ(outcome(ax, findElement(ax, application, item)), expected) << name;
    }
}

TEST_F(MenuLookupTest, MenuItemLookupReportsTheLocation) {
    ax.setAttribute(el("developSettings"), "AXTitle", std::string("Develop"));
    auto found = findElement(ax, application, LRMenuItem::autoSettings);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->location, locations(LRMenuItem::autoSettings)[1]);
}

TEST_F(MenuLookupTest, MenuBarHasItem) {
    const std::vector<std::tuple<std::string, Arrange, std::string, bool>> cases{
        {"present", nothing, "Photo", true},
        {"a menu without title is not seen", nothing, "Library", false},
        {"exact titles only", nothing, "Phot", false},
        {"shown once titled",
         [](auto& t) { t.ax.setAttribute(t.el("libraryItem"), "AXTitle", std::string("Library")); },
         "Library", true},
        {"children unreadable",
         [](auto& t) { t.ax.injectError(t.application, "AXChildren", axError::cannotComplete); },
         "Photo", false},
        {"a role unreadable",
         [](auto& t) { t.ax.injectError(t.el("group"), "AXRole", axError::cannotComplete); },
         "Photo", false},
        {"a title before it unreadable",
         [](auto& t) { t.ax.injectError(t.el("libraryItem"), "AXTitle", axError::cannotComplete); },
         "Photo", false},
        {"no menu bar", [](auto& t) { t.ax.removeElement(t.el("menuBar")); }, "Photo", false},
    };
    for (const auto& [name, arrange, title, expected] : cases) {
        reload();
        arrange(*this);
        EXPECT_EQ(menuBarHasItem(ax, application, title), expected) << name;
    }
}

TEST_F(MenuLookupTest, IsMenuItemChecked) {
    const std::vector<std::tuple<std::string, Arrange, std::string, bool>> cases{
        {"no mark", nothing, "masking", false},
        {"a mark",
         [](auto& t) {
             t.ax.setAttribute(t.el("masking"), "AXMenuItemMarkChar", std::string("✓"));
         },
         "masking", true},
        {"not a menu item", nothing, "photoItem", false},
        {"mark absent", nothing, "enhance", false},
        {"mark not text",
         [](auto& t) { t.ax.setAttribute(t.el("masking"), "AXMenuItemMarkChar", 1.0); }, "masking",
         false},
        {"mark unreadable",
         [](auto& t) {
             t.ax.setAttribute(t.el("masking"), "AXMenuItemMarkChar", std::string("✓"));
             t.ax.injectError(t.el("masking"), "AXMenuItemMarkChar", axError::cannotComplete);
         },
         "masking", false},
        {"role unreadable",
         [](auto& t) {
             t.ax.setAttribute(t.el("masking"), "AXMenuItemMarkChar", std::string("✓"));
             t.ax.injectError(t.el("masking"), "AXRole", axError::cannotComplete);
         },
         "masking", false},
    };
    for (const auto& [name, arrange, id, expected] : cases) {
        reload();
        arrange(*this);
        EXPECT_EQ(isMenuItemChecked(ax, el(id)), expected) << name;
    }
}

}  // namespace
}  // namespace velora
