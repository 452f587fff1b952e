#include "engine/lr_application_finder.hpp"

#include <gtest/gtest.h>

#include "platform/simulated/simulated_accessibility.hpp"
#include "platform/simulated/simulated_workspace.hpp"
#include "support/manual_main_queue.hpp"

namespace velora {
namespace {

// A Lightroom with a floating panel and a main window that a case may turn into a dialog.
constexpr std::string_view lightroomModel = R"({
  "name": "Two windows",
  "application": {
    "role": "AXApplication",
    "children": [
      { "id": "panel", "role": "AXWindow", "subrole": "AXFloatingWindow",
        "attributes": { "AXMain": false, "AXModal": false } },
      { "id": "main", "role": "AXWindow", "subrole": "AXStandardWindow",
        "attributes": { "AXMain": true, "AXModal": false } }
    ],
    "windows": [ "panel", "main" ]
  }
})";

constexpr std::int32_t lightroom = 100;
constexpr std::int32_t secondLightroom = 101;
constexpr std::int32_t otherApplication = 200;
constexpr std::int32_t remoteViewHost = 300;
constexpr std::int32_t unnamed = 400;

struct LRApplicationFinderTest : ::testing::Test {
    LRApplicationFinderTest() {
        launch(lightroom, "Adobe Lightroom Classic");
        launch(otherApplication, "Finder");
        launch(remoteViewHost, "ViewBridgeAuxiliary");
        launch(unnamed, std::nullopt);
        EXPECT_TRUE(accessibility.loadApplicationJson(lightroom, lightroomModel));
        finder.emplace(queue, workspace, accessibility, lightroomProcesses);
    }

    void launch(std::int32_t pid, std::optional<std::string> name) {
        workspace.launch(SimulatedApplication{pid, "bundle." + std::to_string(pid), name,
                                              std::nullopt, std::nullopt, false});
    }

    void showMainModalDialog(std::int32_t pid) {
        auto main = *accessibility.element(pid, "main");
        accessibility.setAttribute(main, "AXModal", true);
        accessibility.setAttribute(main, "AXSubrole", std::string("AXDialog"));
    }

    ManualMainQueue queue;
    SimulatedWorkspace workspace;
    SimulatedAccessibility accessibility;
    Observable<std::vector<std::int32_t>> lightroomProcesses{{lightroom}};
    std::optional<LRApplicationFinder> finder;  // made once the processes run
};

TEST_F(LRApplicationFinderTest, ALightroomProcessIsItsOwnApplication) {
    const auto application = finder->lightroomApplication(lightroom);
    ASSERT_TRUE(application);
    EXPECT_EQ(*accessibility.processIdentifier(*application), lightroom);
}

TEST_F(LRApplicationFinderTest, OtherApplicationsAreNotLightroomAndCostNoAccessibilityCall) {
    showMainModalDialog(lightroom);  // only the remote view host may borrow it
    for (auto pid : {otherApplication, unnamed, std::int32_t{999}}) {
        SCOPED_TRACE(pid);
        EXPECT_FALSE(finder->lightroomApplication(pid));
    }
    EXPECT_EQ(accessibility.totalCallCount(), 0u);
}

TEST_F(LRApplicationFinderTest, ListedLightroomThatNoLongerRunsHasNoApplication) {
    workspace.quit(lightroom);  // the monitor's list has not caught up yet
    EXPECT_FALSE(finder->lightroomApplication(lightroom));
}

TEST_F(LRApplicationFinderTest, RemoteViewHostCountsOnlyWhileLightroomShowsAMainModalDialog) {
    struct Case {
        const char* name;
        std::function<void(LRApplicationFinderTest&)> arrange;
        bool isLightroom;
    };
    const std::vector<Case> cases{
        {"no dialog", [](auto&) {}, false},
        {"main modal dialog", [](auto& t) { t.showMainModalDialog(lightroom); }, true},
        {"modal but not main",
         [](auto& t) {
             t.showMainModalDialog(lightroom);
             t.accessibility.setAttribute(*t.accessibility.element(lightroom, "main"), "AXMain",
                                          false);
         },
         false},
        {"main and modal but a standard window",
         [](auto& t) {
             t.showMainModalDialog(lightroom);
             t.accessibility.setAttribute(*t.accessibility.element(lightroom, "main"), "AXSubrole",
                                          std::string("AXStandardWindow"));
         },
         false},
        {"failed AXModal read counts as absent",
         [](auto& t) {
             t.showMainModalDialog(lightroom);
             t.accessibility.injectError(*t.accessibility.element(lightroom, "main"), "AXModal",
                                         axError::cannotComplete);
         },
         false},
        {"failed window list skips the process",
         [](auto& t) {
             t.showMainModalDialog(lightroom);
             t.accessibility.injectError(t.accessibility.createApplicationElement(lightroom),
                                         "AXWindows", axError::cannotComplete);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(accessibility.loadApplicationJson(lightroom, lightroomModel));
        c.arrange(*this);
        const auto application = finder->lightroomApplication(remoteViewHost);
        EXPECT_EQ(application.has_value(), c.isLightroom);
        if (application) {
            EXPECT_EQ(*accessibility.processIdentifier(*application), lightroom);
        }
    }
}

TEST_F(LRApplicationFinderTest, RemoteViewHostTakesTheFirstLightroomWithADialog) {
    launch(secondLightroom, "Adobe Lightroom Classic");
    ASSERT_TRUE(accessibility.loadApplicationJson(secondLightroom, lightroomModel));
    lightroomProcesses.set({lightroom, secondLightroom});
    showMainModalDialog(secondLightroom);
    auto application = finder->lightroomApplication(remoteViewHost);
    ASSERT_TRUE(application);
    EXPECT_EQ(*accessibility.processIdentifier(*application), secondLightroom);

    showMainModalDialog(lightroom);
    application = finder->lightroomApplication(remoteViewHost);
    ASSERT_TRUE(application);
    EXPECT_EQ(*accessibility.processIdentifier(*application), lightroom);
}

TEST_F(LRApplicationFinderTest, RemoteViewHostsFollowLaunchesOnTheMainQueue) {
    showMainModalDialog(lightroom);
    constexpr std::int32_t laterHost = 301;
    launch(laterHost, "ViewBridgeAuxiliary");
    EXPECT_FALSE(finder->lightroomApplication(laterHost));  // not delivered yet
    queue.drain();
    EXPECT_TRUE(finder->lightroomApplication(laterHost));

    workspace.quit(remoteViewHost);
    queue.drain();
    EXPECT_FALSE(finder->lightroomApplication(remoteViewHost));
}

TEST(LRApplicationFinderLifetime, AnUpdateQueuedForAFinderThatEndedDoesNothing) {
    ManualMainQueue queue;
    SimulatedWorkspace workspace;
    SimulatedAccessibility accessibility;
    Observable<std::vector<std::int32_t>> lightroomProcesses;
    {
        LRApplicationFinder finder{queue, workspace, accessibility, lightroomProcesses};
        workspace.launch(SimulatedApplication{0, std::nullopt, "ViewBridgeAuxiliary", std::nullopt,
                                              std::nullopt, false});
        EXPECT_EQ(queue.pending(), 1u);
    }
    EXPECT_EQ(queue.drain(), 1u);
}

}  // namespace
}  // namespace velora

namespace velora {
namespace {

// Every application element the finder makes carries the messaging timeout, the remote
// panel's Lightroom too; without one the system's default stays.
TEST_F(LRApplicationFinderTest, ApplicationElementsGetTheMessagingTimeout) {
    finder.emplace(queue, workspace, accessibility, lightroomProcesses, 0.25F);
    ASSERT_TRUE(finder->lightroomApplication(lightroom));
    EXPECT_EQ(accessibility.messagingTimeout(lightroom), 0.25F);

    accessibility.setHung(lightroom, true);
    finder.emplace(queue, workspace, accessibility, lightroomProcesses, 0.001F);
    // A hung Lightroom shows no dialog: the remote panel's key is not Lightroom's.
    EXPECT_FALSE(finder->lightroomApplication(remoteViewHost));
    EXPECT_EQ(accessibility.messagingTimeout(lightroom), 0.001F);
    accessibility.setHung(lightroom, false);

    SimulatedAccessibility untouched;
    ASSERT_TRUE(untouched.loadApplicationJson(lightroom, lightroomModel));
    LRApplicationFinder withoutTimeout(queue, workspace, untouched, lightroomProcesses);
    ASSERT_TRUE(withoutTimeout.lightroomApplication(lightroom));
    EXPECT_EQ(untouched.callCount(AXOperation::setMessagingTimeout), 0u);
}

}  // namespace
}  // namespace velora
