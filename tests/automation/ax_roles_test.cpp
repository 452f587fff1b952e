#include <gtest/gtest.h>

#include <string>

#include "automation/ax_control.hpp"
#include "automation/ax_roles.hpp"
#include "platform/simulated/simulated_accessibility.hpp"

namespace velora {
namespace {

TEST(AXRoleTest, ARoleMatchesOnlyItsOwnTextExactly) {
    constexpr AXRole roles[] = {AXRole::window,   AXRole::scrollArea, AXRole::slider,
                                AXRole::checkBox, AXRole::button,     AXRole::menuBar,
                                AXRole::menuItem};
    const std::string texts[] = {"AXWindow", "AXScrollArea", "AXSlider",  "AXCheckBox",
                                 "AXButton", "AXMenuBar",    "AXMenuItem"};
    for (std::size_t r = 0; r < std::size(roles); ++r) {
        for (std::size_t t = 0; t < std::size(texts); ++t) {
            EXPECT_EQ(roleMatches(texts[t], roles[r]), r == t) << texts[t];
        }
        for (const auto* other : {"AXGroup", "axwindow", "AXWindow ", "", "AXMenu", "AXDialog"}) {
            EXPECT_FALSE(roleMatches(other, roles[r])) << other;
        }
        EXPECT_FALSE(roleMatches(std::nullopt, roles[r]));
    }
    EXPECT_TRUE(subroleMatches("AXDialog", AXSubrole::dialog));
    EXPECT_FALSE(subroleMatches("AXStandardWindow", AXSubrole::dialog));
    EXPECT_FALSE(subroleMatches(std::nullopt, AXSubrole::dialog));
}

TEST(AXRoleTest, RoleTestsReadTheElementAbsentIsFalseAndFailuresAreKept) {
    SimulatedAccessibility ax;
    ASSERT_TRUE(ax.loadApplicationJson(1, R"({"name": "n", "application": {"role": "AXApplication",
        "children": [{"id": "w", "role": "AXWindow", "subrole": "AXDialog"},
                     {"id": "s", "role": "AXScrollArea"}]}})"));
    const auto window = *ax.element(1, "w");
    const auto scroll = *ax.element(1, "s");

    EXPECT_EQ(hasRole(ax, window, AXRole::window), true);
    EXPECT_EQ(hasRole(ax, scroll, AXRole::window), false);
    EXPECT_EQ(hasSubrole(ax, window, AXSubrole::dialog), true);
    EXPECT_EQ(hasSubrole(ax, scroll, AXSubrole::dialog), false) << "no subrole";

    ax.injectError(scroll, "AXRole", axError::noValue);
    EXPECT_EQ(hasRole(ax, scroll, AXRole::scrollArea), false);
    ax.injectError(scroll, "AXRole", axError::cannotComplete);
    EXPECT_EQ(hasRole(ax, scroll, AXRole::scrollArea).error(), AXFailure{axError::cannotComplete});
}

TEST(AXControlErrorTest, TextFormsAreTheCaseNames) {
    EXPECT_EQ(text(AXControlError::notFound), "notFound");
    EXPECT_EQ(text(AXControlError::missingPanel), "missingPanel");
    EXPECT_EQ(text(AXControlError::missingScrollArea), "missingScrollArea");
    EXPECT_EQ(text(AXControlError::emptyPanel), "emptyPanel");
    EXPECT_EQ(text(AXLookupError(AXControlError::emptyPanel)), "emptyPanel");
    EXPECT_EQ(text(AXLookupError(AXFailure{axError::noValue})),
              "Accessibility failure -25212 (kAXErrorNoValue)");
}

// A control of the contract's shape, and shapes that are not.
struct TestLocation {
    int index = 0;
    bool operator==(const TestLocation&) const = default;
};
struct FindableControl {};
struct WrongAnswerControl {};
struct UnsearchableControl {};

// Only the concept below looks at these.
[[maybe_unused]] AXFindResult<TestLocation> findElement(Accessibility&,
                                                        const AXElement& application,
                                                        const FindableControl&) {
    return AXFoundElement<TestLocation>{application, TestLocation{1}};
}
[[maybe_unused]] AXElement findElement(Accessibility&, const AXElement& application,
                                       const WrongAnswerControl&) {
    return application;
}

static_assert(AXControl<FindableControl>);
static_assert(!AXControl<WrongAnswerControl>);
static_assert(!AXControl<UnsearchableControl>);

}  // namespace
}  // namespace velora
