#include "automation/menu_bar_titles.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/simulated/simulated_accessibility.hpp"

namespace velora {
namespace {

constexpr std::int32_t pid = 91;

const std::filesystem::path modelsFolder =
    std::filesystem::path(VELORA_SOURCE_DIR) / "src/platform/simulated/models";

using Titles = std::vector<std::string>;

class MenuBarTitlesTest : public testing::Test {
  public:
    SimulatedAccessibility ax;

    AXElement load(const std::filesystem::path& model) {
        EXPECT_TRUE(ax.loadApplicationFile(pid, model).has_value());
        return ax.createApplicationElement(pid);
    }
    AXElement loadJson(const std::string& json) {
        EXPECT_TRUE(ax.loadApplicationJson(pid, json).has_value());
        return ax.createApplicationElement(pid);
    }
};

TEST_F(MenuBarTitlesTest, theEnglishModelShowsEnglishAndTheGermanOneDoesNot) {
    const auto english = readMenuBarTitles(ax, load(modelsFolder / "lightroom-classic-14.json"));
    ASSERT_TRUE(english.has_value());
    // The Develop module's menu bar: Library and Metadata carry no title there.
    EXPECT_EQ(*english, (Titles{"Apple", "Lightroom Classic", "File", "Edit", "Develop", "Photo",
                                "Settings", "Tools", "View", "Window", "Help"}));
    EXPECT_EQ(showsEnglishMenus(*english), std::optional(true));

    const auto german = readMenuBarTitles(ax, load(modelsFolder / "lightroom-classic-14-de.json"));
    ASSERT_TRUE(german.has_value());
    EXPECT_EQ(*german,
              (Titles{"Apple", "Lightroom Classic", "Datei", "Bearbeiten", "Entwickeln", "Foto",
                      "Einstellungen", "Werkzeuge", "Ansicht", "Fenster", "Hilfe"}));
    EXPECT_EQ(showsEnglishMenus(*german), std::optional(false));
}

TEST_F(MenuBarTitlesTest, theEnglishTitlesAreTheCataloguesTopLevelMenus) {
    const std::vector<std::string_view> expected{"Library",  "Photo",   "Tools", "View",
                                                 "Window",   "File",    "Edit",  "Develop",
                                                 "Settings", "Metadata"};
    EXPECT_EQ(englishTopLevelMenuTitles(), expected);
    // One English title among others is enough (a module shows only some of them).
    EXPECT_EQ(showsEnglishMenus({"Apple", "Lightroom Classic", "Datei", "Window"}),
              std::optional(true));
    // Matched exactly, as the lookups match.
    EXPECT_EQ(showsEnglishMenus({"file", "Window "}), std::optional(false));
    EXPECT_EQ(showsEnglishMenus({}), std::nullopt);
}

TEST_F(MenuBarTitlesTest, aHungLightroomFailsAfterOneTimeout) {
    const auto application = load(modelsFolder / "lightroom-classic-14-de.json");
    ASSERT_TRUE(ax.setMessagingTimeout(application, 0.01F).has_value());
    ax.setHung(pid, true);
    const auto read = readMenuBarTitles(ax, application);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), AXFailure{axError::cannotComplete});
    EXPECT_EQ(ax.timedOutCallCount(), 1U);
}

TEST_F(MenuBarTitlesTest, menuBarFoundByAttributeOrRoleAndFailuresFailTheRead) {
    // The application's own AXMenuBar comes first; its children are the fallback.
    const auto byAttribute = loadJson(R"({"name": "t", "application": {
      "role": "AXApplication", "attributes": {"AXMenuBar": {"ref": "bar"}},
      "children": [
        {"role": "AXMenuBar", "children": [{"role": "AXMenuBarItem",
                                            "attributes": {"AXTitle": "Datei"}}]},
        {"id": "bar", "role": "AXMenuBar", "children": [
          {"role": "AXMenuBarItem", "attributes": {"AXTitle": "File"}},
          {"role": "AXMenuBarItem", "attributes": {"AXTitle": ""}},
          {"role": "AXMenuBarItem"}]}]}})");
    EXPECT_EQ(readMenuBarTitles(ax, byAttribute).value(), Titles{"File"});

    const auto byRole = loadJson(R"({"name": "t", "application": {"role": "AXApplication",
      "children": [{"role": "AXGroup"}, {"id": "bar", "role": "AXMenuBar", "children": [
        {"id": "item", "role": "AXMenuBarItem", "attributes": {"AXTitle": "Bearbeiten"}}]}]}})");
    EXPECT_EQ(readMenuBarTitles(ax, byRole).value(), Titles{"Bearbeiten"});

    // A title that cannot be read: no answer rather than a guess from the rest.
    ax.injectError(*ax.element(pid, "item"), "AXTitle", axError::failure);
    EXPECT_FALSE(readMenuBarTitles(ax, byRole).has_value());

    // Still starting: no menu bar, nothing to judge by.
    const auto starting = loadJson(R"({"name": "t", "application": {"role": "AXApplication"}})");
    const auto none = readMenuBarTitles(ax, starting);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(showsEnglishMenus(*none), std::nullopt);
}

}  // namespace
}  // namespace velora
