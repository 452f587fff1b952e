// The model Lightroom Classic 14 holds every control of the catalogue where the catalogue
// looks for it. The walker below follows the lookup rules in their plainest form (panel
// windows by identifier, the scroll area with children, label/slider pairs, title and help
// text, the menu path); it proves the model complete, not the lookups right.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/button.hpp"
#include "catalogue/checkbox.hpp"
#include "catalogue/menu_item.hpp"
#include "catalogue/menu_location.hpp"
#include "catalogue/panel_location.hpp"
#include "catalogue/slider.hpp"
#include "platform/simulated/simulated_accessibility.hpp"

namespace velora {
namespace {

constexpr std::int32_t lightroomPid = 4242;

// The model names checkboxes by case, as their raw values contain blanks.
const std::map<LRCheckbox, std::string> checkboxIds = {
    {LRCheckbox::removeChromaticAberration, "checkbox.removeChromaticAberration"},
    {LRCheckbox::profileCorrections, "checkbox.profileCorrections"},
    {LRCheckbox::invertSelectedMask, "checkbox.invertSelectedMask"},
    {LRCheckbox::constrainCrop, "checkbox.constrainCrop"},
};

// The id of the element at a control's n-th location (0-based): the plain id for the first,
// ".<n + 1>" appended for later ones.
std::string locationId(std::string base, std::size_t index) {
    return index == 0 ? base : base + "." + std::to_string(index + 1);
}

bool isLibraryModuleMenu(const LRMenuLocation& location) {
    return std::holds_alternative<LRMenuLocation::Library>(location.item) ||
           std::holds_alternative<LRMenuLocation::Metadata>(location.item);
}

class ModelWalker final {
  public:
    explicit ModelWalker(SimulatedAccessibility& ax)
        : ax_(ax), app_(ax.createApplicationElement(lightroomPid)) {}

    [[nodiscard]] std::optional<std::string> text(const AXElement& element,
                                                  const std::string& name) const {
        auto value = ax_.copyAttributeValue(element, name);
        if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
        return std::get<std::string>(*value);
    }

    [[nodiscard]] std::vector<AXElement> elements(const AXElement& element,
                                                  const std::string& name) const {
        auto value = ax_.copyAttributeValue(element, name);
        if (!value || !std::holds_alternative<std::vector<AXElement>>(*value)) return {};
        return std::get<std::vector<AXElement>>(*value);
    }

    [[nodiscard]] std::vector<AXElement> children(const AXElement& element) const {
        return elements(element, "AXChildren");
    }

    [[nodiscard]] bool hasRole(const AXElement& element, const std::string& role) const {
        return text(element, "AXRole") == role;
    }

    [[nodiscard]] std::vector<AXElement> panelChildren(const LRPanelLocation& location) const {
        const auto identifier = std::string(rawValue(location.position));
        for (const auto& window : elements(app_, "AXWindows")) {
            if (text(window, "AXIdentifier") != identifier || children(window).empty()) continue;
            if (!location.isInsideScrollPanel) return children(window);
            for (const auto& child : children(window)) {
                if (hasRole(child, "AXScrollArea") && !children(child).empty()) {
                    return children(child);
                }
            }
            return {};
        }
        return {};
    }

    [[nodiscard]] std::optional<AXElement> slider(const LRPanelLocation& location) const {
        const auto kids = panelChildren(location);
        for (std::size_t i = 0; i + 1 < kids.size(); ++i) {
            auto label = text(kids[i], "AXIdentifier");
            if (!label) label = text(kids[i], "AXValue");
            if (hasRole(kids[i + 1], "AXSlider") && label == location.name) return kids[i + 1];
        }
        return std::nullopt;
    }

    template <class Control>
    [[nodiscard]] std::optional<AXElement> titled(Control control, const LRPanelLocation& location,
                                                  const std::string& role, bool skipFirst) const {
        const auto kids = panelChildren(location);
        for (std::size_t i = skipFirst ? 1 : 0; i < kids.size(); ++i) {
            if (!hasRole(kids[i], role) || text(kids[i], "AXTitle") != location.name) continue;
            const auto help = text(kids[i], "AXHelp");
            if (acceptsHelpText(control,
                                help ? std::optional<std::string_view>(*help) : std::nullopt)) {
                return kids[i];
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] std::optional<AXElement> menuItem(const LRMenuLocation& location) const {
        const auto appChildren = children(app_);
        auto bar = std::find_if(appChildren.begin(), appChildren.end(),
                                [&](const auto& child) { return hasRole(child, "AXMenuBar"); });
        if (bar == appChildren.end()) return std::nullopt;
        AXElement menu = *bar;
        for (auto title : menuPath(location.item)) {
            const auto kids = children(menu);
            auto item = std::find_if(kids.begin(), kids.end(), [&](const auto& child) {
                return text(child, "AXTitle") == title;
            });
            if (item == kids.end() || children(*item).empty()) return std::nullopt;
            menu = children(*item).front();
        }
        auto items = children(menu);
        if (location.searchStrategy == LRMenuLocation::SearchStrategy::last) {
            std::reverse(items.begin(), items.end());
        }
        for (const auto& item : items) {
            const auto title = text(item, "AXTitle");
            if (title && matchesTitle(location, *title)) return item;
        }
        return std::nullopt;
    }

    [[nodiscard]] bool menuBarHasItem(const std::string& title) const {
        for (const auto& child : children(app_)) {
            if (!hasRole(child, "AXMenuBar")) continue;
            const auto items = children(child);
            return std::any_of(items.begin(), items.end(),
                               [&](const auto& item) { return text(item, "AXTitle") == title; });
        }
        return false;
    }

    [[nodiscard]] const AXElement& application() const { return app_; }

  private:
    SimulatedAccessibility& ax_;
    AXElement app_;
};

class ModelCompletenessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto loaded = ax.loadApplicationFile(
            lightroomPid, std::string(VELORA_SOURCE_DIR) +
                              "/src/platform/simulated/models/lightroom-classic-14.json");
        ASSERT_TRUE(loaded) << loaded.error().text();
    }

    // The id of what the walker found, or a note of what it did not find.
    [[nodiscard]] std::string idOf(const std::optional<AXElement>& element) const {
        return element ? ax.idOf(*element) : "<not found>";
    }

    void write(const std::string& id, const std::string& attribute, const std::string& value) {
        const auto element = ax.element(lightroomPid, id);
        ASSERT_TRUE(element) << id;
        ASSERT_TRUE(ax.setAttribute(*element, attribute, value)) << id;
    }

    // The menu bar of the Library module, as docs/model.md tells tests to make it.
    void showLibraryModule() {
        write("menuBar.library", "AXTitle", "Library");
        write("menuBar.metadata", "AXTitle", "Metadata");
        for (const auto* id : {"menuBar.develop", "menuBar.settings", "menuBar.tools"}) {
            write(id, "AXTitle", "");
        }
    }

    SimulatedAccessibility ax;
    ModelWalker walker{ax};
};

TEST_F(ModelCompletenessTest, EverySliderLocationHoldsItsSlider) {
    for (auto slider : EnumCases<LRSlider>::all) {
        const auto all = locations(slider);
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(idOf(walker.slider(all[i])),
                      locationId("slider." + std::string(rawValue(slider)), i))
                << rawValue(slider) << " at " << all[i].name;
        }
    }
}

TEST_F(ModelCompletenessTest, EverySliderHasLimitsAroundItsValue) {
    for (auto slider : EnumCases<LRSlider>::all) {
        const auto element = walker.slider(locations(slider).front());
        ASSERT_TRUE(element) << rawValue(slider);
        std::vector<double> numbers;
        for (const auto* name : {"AXMinValue", "AXValue", "AXMaxValue"}) {
            const auto value = ax.copyAttributeValue(*element, name);
            ASSERT_TRUE(value && std::holds_alternative<double>(*value))
                << rawValue(slider) << " " << name;
            numbers.push_back(std::get<double>(*value));
        }
        EXPECT_TRUE(numbers[0] < numbers[2] && numbers[0] <= numbers[1] && numbers[1] <= numbers[2])
            << rawValue(slider);
    }
}

TEST_F(ModelCompletenessTest, EveryCheckboxIsFoundWithAnAcceptedHelpTextAndABooleanValue) {
    for (auto checkbox : EnumCases<LRCheckbox>::all) {
        for (const auto& location : locations(checkbox)) {
            const auto element = walker.titled(checkbox, location, "AXCheckBox", false);
            EXPECT_EQ(idOf(element), checkboxIds.at(checkbox)) << rawValue(checkbox);
            if (!element) continue;
            const auto value = ax.copyAttributeValue(*element, "AXValue");
            EXPECT_TRUE(value && std::holds_alternative<bool>(*value)) << rawValue(checkbox);
        }
    }
}

TEST_F(ModelCompletenessTest, EveryButtonLocationHoldsItsButton) {
    for (auto button : EnumCases<LRButton>::all) {
        const auto all = locations(button);
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(idOf(walker.titled(button, all[i], "AXButton", true)),
                      locationId("button." + std::string(rawValue(button)), i))
                << rawValue(button) << " at location " << i + 1;
        }
    }
}

TEST_F(ModelCompletenessTest, EveryDevelopModuleMenuLocationHoldsItsCommand) {
    for (auto item : EnumCases<LRMenuItem>::all) {
        const auto all = locations(item);
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (isLibraryModuleMenu(all[i])) continue;
            EXPECT_EQ(idOf(walker.menuItem(all[i])),
                      locationId("menu." + std::string(rawValue(item)), i))
                << rawValue(item) << " at " << all[i].name;
        }
    }
}

TEST_F(ModelCompletenessTest, LibraryModuleMenusAppearOnlyInTheLibraryModule) {
    EXPECT_FALSE(walker.menuBarHasItem("Library"));
    std::vector<std::pair<LRMenuItem, std::size_t>> libraryLocations;
    for (auto item : EnumCases<LRMenuItem>::all) {
        const auto all = locations(item);
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!isLibraryModuleMenu(all[i])) continue;
            libraryLocations.emplace_back(item, i);
            EXPECT_FALSE(walker.menuItem(all[i])) << rawValue(item) << " in the Develop module";
        }
    }
    ASSERT_FALSE(libraryLocations.empty());

    showLibraryModule();

    EXPECT_TRUE(walker.menuBarHasItem("Library"));
    EXPECT_FALSE(walker.menuBarHasItem("Develop"));
    for (auto [item, i] : libraryLocations) {
        const auto& location = locations(item)[i];
        EXPECT_EQ(idOf(walker.menuItem(location)),
                  locationId("menu." + std::string(rawValue(item)), i))
            << rawValue(item) << " at " << location.name;
    }
}

TEST_F(ModelCompletenessTest, MaskingMenuItemCarriesAnEmptyCheckMark) {
    const auto masking = walker.menuItem(locations(LRMenuItem::toggleMasking).front());
    ASSERT_TRUE(masking);
    const auto mark = ax.copyAttributeValue(*masking, "AXMenuItemMarkChar");
    ASSERT_TRUE(mark && std::holds_alternative<std::string>(*mark));
    EXPECT_EQ(std::get<std::string>(*mark), "");
}

TEST_F(ModelCompletenessTest, HidingTheKelvinLabelLeavesOnlyTheIncrementalTemperature) {
    const auto& kelvin = locations(LRSlider::temperature).front();
    const auto& incremental = locations(LRSlider::incrementalTemperature).front();
    ASSERT_TRUE(walker.slider(kelvin));

    write("label.temperature", "AXIdentifier", "");

    EXPECT_FALSE(walker.slider(kelvin));
    EXPECT_EQ(idOf(walker.slider(incremental)), "slider.incrementalTemperature");
}

TEST_F(ModelCompletenessTest, FocusStartsOnTheMainWindowAndATextFieldIsThere) {
    const auto focused = ax.copyAttributeValue(walker.application(), "AXFocusedUIElement");
    ASSERT_TRUE(focused && std::holds_alternative<AXElement>(*focused));
    EXPECT_EQ(ax.idOf(std::get<AXElement>(*focused)), "main");
    EXPECT_TRUE(walker.hasRole(std::get<AXElement>(*focused), "AXWindow"));

    const auto field = ax.element(lightroomPid, "searchField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(walker.hasRole(*field, "AXTextField"));
}

}  // namespace
}  // namespace velora
