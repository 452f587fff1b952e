#include <gtest/gtest.h>

#include "catalogue/shortcut.hpp"
#include "catalogue/shortcut_validator.hpp"

namespace velora {
namespace {

class FakeHotKeys final : public SystemHotKeys {
  public:
    std::vector<HotKey> enabledHotKeys() const override { return enabled; }
    std::vector<HotKey> enabled;
};

constexpr std::uint64_t command = ModifierFlag::command;
constexpr std::uint64_t control = ModifierFlag::control;
constexpr std::uint64_t shift = ModifierFlag::shift;

const std::string systemWide =
    "This combination cannot be used because it is already used by a system-wide keyboard "
    "shortcut.\nIf you really want to use this key combination, most shortcuts can be "
    "changed in the Keyboard & Mouse panel in System Preferences.";

class ShortcutValidatorTest : public testing::Test {
  protected:
    ShortcutValidatorTest() {
        // Spotlight (Command-Space) and Mission Control (Control-Up arrow, which macOS
        // reports with the Function and keypad bits as well).
        hotKeys.enabled = {{49, command},
                           {126, control | ModifierFlag::function | ModifierFlag::numericPad}};
        menu = {{"Settings…", 43, command},
                {"Import Mappings", 34, command | shift},
                {"Quit Velora", 12, command},
                {"Hide Others", 4, command | ModifierFlag::option}};
    }

    ShortcutValidator validator() const {
        return ShortcutValidator(hotKeys, [this] { return menu; });
    }

    FakeHotKeys hotKeys;
    std::vector<MenuKeyEquivalent> menu;
};

TEST_F(ShortcutValidatorTest, FreeShortcutPasses) {
    EXPECT_TRUE(validator().ensureNotTakenBySystem(14, command | shift));
    EXPECT_TRUE(validator().ensureNotTakenBySystem(49, command | shift));  // other modifiers
    EXPECT_TRUE(validator().ensureNotTakenBySystem(12, 0));
}

TEST_F(ShortcutValidatorTest, SystemWideHotKeyFailsWithTheSystemExplanation) {
    const auto result = validator().ensureNotTakenBySystem(49, command);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().explanation, systemWide);
    EXPECT_EQ(result.error().description(), systemWide);
}

TEST_F(ShortcutValidatorTest, HotKeyExtraBitsDoNotHideIt) {
    EXPECT_FALSE(validator().ensureNotTakenBySystem(126, control));
}

TEST_F(ShortcutValidatorTest, DisabledHotKeyPasses) {
    hotKeys.enabled.clear();  // the port lists enabled hot keys only
    EXPECT_TRUE(validator().ensureNotTakenBySystem(49, command));
}

TEST_F(ShortcutValidatorTest, OwnMenuItemFailsNamingTheItem) {
    const auto result = validator().ensureNotTakenBySystem(34, command | shift);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().explanation,
              "This shortcut cannot be used because it is already used by the menu item "
              "\u2018Import Mappings\u2019.");
}

TEST_F(ShortcutValidatorTest, SystemWideWinsOverTheMenuAndTheFirstMenuItemWins) {
    menu.insert(menu.begin(), {"Find", 49, command});
    EXPECT_EQ(validator().ensureNotTakenBySystem(49, command).error().explanation, systemWide);

    menu.push_back({"Quit Again", 12, command});
    EXPECT_EQ(validator().ensureNotTakenBySystem(12, command).error().explanation,
              "This shortcut cannot be used because it is already used by the menu item "
              "\u2018Quit Velora\u2019.");
}

TEST_F(ShortcutValidatorTest, WithoutAMenuSourceOnlyTheSystemCounts) {
    const ShortcutValidator withoutMenu(hotKeys);
    EXPECT_TRUE(withoutMenu.ensureNotTakenBySystem(12, command));
    EXPECT_FALSE(withoutMenu.ensureNotTakenBySystem(49, command));
}

TEST(TakenBySystemError, FallsBackToTheGeneralExplanation) {
    EXPECT_EQ(takenBySystemError(ShortcutReservation{}).explanation,
              "This shortcut is already being used by the system.");
    EXPECT_EQ(takenBySystemError(ShortcutReservation{"why"}).explanation, "why");
}

}  // namespace
}  // namespace velora
