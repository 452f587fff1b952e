#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/simulated/simulated_workspace.hpp"

namespace velora {
namespace {

const std::string lightroomPath =
    "/Applications/Adobe Lightroom Classic/Adobe Lightroom Classic.app";

SimulatedApplication lightroom(std::int32_t pid = 0) {
    return {
        pid,  "com.adobe.LightroomClassicCC7", "Adobe Lightroom Classic", lightroomPath, "14.3.0.8",
        false};
}

std::vector<std::int32_t> pids(const std::vector<RunningApplication>& applications) {
    std::vector<std::int32_t> result;
    for (const auto& application : applications) result.push_back(application.processIdentifier);
    return result;
}

TEST(SimulatedWorkspaceTest, DeliversLaunchesAndTerminationsToEveryKindOfObserver) {
    SimulatedWorkspace workspace;
    workspace.launch({10, "com.apple.finder", "Finder", "/System/Finder.app", "1", false});

    std::vector<std::vector<std::int32_t>> lists;
    std::vector<RunningApplication> launched;
    std::vector<RunningApplication> terminated;
    auto listSubscription = workspace.observeRunningApplications(
        [&](const auto& list) { lists.push_back(pids(list)); }, ObservationStart::withCurrentValue);
    auto launchSubscription =
        workspace.observeLaunches([&](const auto& app) { launched.push_back(app); });
    auto terminationSubscription =
        workspace.observeTerminations([&](const auto& app) { terminated.push_back(app); });

    const auto lr = workspace.launch(lightroom(20));
    ASSERT_EQ(lr, 20);
    ASSERT_TRUE(workspace.quit(10));
    EXPECT_FALSE(workspace.quit(10));

    EXPECT_EQ(lists, (std::vector<std::vector<std::int32_t>>{{10}, {10, 20}, {20}}));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0],
              (RunningApplication{20, "com.adobe.LightroomClassicCC7", "Adobe Lightroom Classic",
                                  lightroomPath, false, false}));
    ASSERT_EQ(terminated.size(), 1u);
    EXPECT_EQ(terminated[0].processIdentifier, 10);
    EXPECT_TRUE(terminated[0].terminated);

    listSubscription.reset();
    workspace.launch(lightroom(30));
    EXPECT_EQ(lists.size(), 3u) << "a cancelled observation hears nothing more";
    EXPECT_EQ(launched.size(), 2u);
}

TEST(SimulatedWorkspaceTest, ObservationOfLaterChangesOnlyStartsQuiet) {
    SimulatedWorkspace workspace;
    int calls = 0;
    auto subscription = workspace.observeRunningApplications([&](const auto&) { ++calls; },
                                                             ObservationStart::laterChangesOnly);
    EXPECT_EQ(calls, 0);
    workspace.launch(lightroom());
    EXPECT_EQ(calls, 1);
}

TEST(SimulatedWorkspaceTest, PicksFreeProcessIdentifiersAndRefusesATakenOne) {
    SimulatedWorkspace workspace;
    const auto first = workspace.launch(lightroom());
    const auto second = workspace.launch(lightroom());
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(workspace.launch(lightroom(first)), 0);
    EXPECT_EQ(pids(workspace.runningApplications()), (std::vector<std::int32_t>{first, second}));
}

TEST(SimulatedWorkspaceTest, TerminateIsARequestUnlessTheApplicationQuitsOnRequest) {
    SimulatedWorkspace workspace;
    workspace.launch(lightroom(20));
    EXPECT_TRUE(workspace.terminate(20));
    EXPECT_EQ(pids(workspace.runningApplications()), (std::vector<std::int32_t>{20}));

    workspace.setQuitsOnRequest(true);
    EXPECT_TRUE(workspace.terminate(20));
    EXPECT_TRUE(workspace.runningApplications().empty());
    EXPECT_FALSE(workspace.terminate(99));
    EXPECT_EQ(workspace.terminateRequests(), (std::vector<std::int32_t>{20, 20, 99}));
}

TEST(SimulatedWorkspaceTest, OpeningAKnownBundleCanLaunchItAgain) {
    SimulatedWorkspace workspace;
    workspace.launch(lightroom(20));
    workspace.quit(20);
    const OpenOptions options{false, true, true};

    workspace.openApplication(lightroomPath, options);
    EXPECT_TRUE(workspace.runningApplications().empty()) << "only recorded at the start";

    workspace.setLaunchesOnOpen(true);
    workspace.openApplication(lightroomPath, options);
    workspace.openApplication("/Applications/Unknown.app", options);
    const auto running = workspace.runningApplications();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].bundlePath, lightroomPath);
    EXPECT_EQ(running[0].bundleIdentifier, "com.adobe.LightroomClassicCC7");
    EXPECT_TRUE(running[0].hidden) << "opened hidden";
    EXPECT_EQ(workspace.openApplicationRequests().size(), 3u);
    EXPECT_EQ(workspace.openApplicationRequests()[0],
              (OpenApplicationRequest{lightroomPath, options}));
}

TEST(SimulatedWorkspaceTest, RecordsURLsOpenedWithTheirTarget) {
    SimulatedWorkspace workspace;
    workspace.launch(lightroom(20));
    const OpenOptions quiet{false, false, false};
    EXPECT_TRUE(
        workspace.openURL("lightroom://com.plugin.velora/remove?heal", lightroomPath, quiet));
    EXPECT_FALSE(workspace.openURL("lightroom://x", "/nowhere.app", quiet));
    EXPECT_EQ(workspace.openedURLs(),
              (std::vector<OpenedURLRequest>{
                  {"lightroom://com.plugin.velora/remove?heal", lightroomPath, quiet}}));

    EXPECT_TRUE(workspace.openURLWithDefaultHandler("https://example.invalid/help"));
    workspace.setDefaultHandlerAvailable(false);
    EXPECT_FALSE(workspace.openURLWithDefaultHandler("x-apple.systempreferences:none"));
    EXPECT_EQ(workspace.defaultHandlerURLs(),
              (std::vector<std::string>{"https://example.invalid/help"}));

    workspace.clearRecords();
    EXPECT_TRUE(workspace.openedURLs().empty());
}

TEST(SimulatedWorkspaceTest, AnswersBundleVersionsOfKnownBundlesAlsoAfterTheyQuit) {
    SimulatedWorkspace workspace;
    workspace.launch(lightroom(20));
    workspace.addBundle("/Applications/NoVersion.app", "x.y", "NoVersion", std::nullopt);
    workspace.quit(20);
    EXPECT_EQ(workspace.bundleVersion(lightroomPath), "14.3.0.8");
    EXPECT_EQ(workspace.bundleVersion("/Applications/NoVersion.app"), std::nullopt);
    EXPECT_EQ(workspace.bundleVersion("/Applications/Missing.app"), std::nullopt);
}

TEST(SimulatedWorkspaceTest, MarkingTerminatedKeepsTheApplicationListed) {
    SimulatedWorkspace workspace;
    workspace.launch(lightroom(20));
    ASSERT_TRUE(workspace.markTerminated(20));
    workspace.setHidden(20, true);
    const auto running = workspace.runningApplications();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_TRUE(running[0].terminated);
    EXPECT_TRUE(running[0].hidden);
}

TEST(SimulatedWorkspaceTest, SystemVersionAndActivation) {
    SimulatedWorkspace workspace;
    workspace.setOperatingSystemMajorVersion(12);
    EXPECT_EQ(workspace.operatingSystemMajorVersion(), 12);
    workspace.activateCurrentApplication();
    EXPECT_EQ(workspace.activationCount(), 1u);
}

}  // namespace
}  // namespace velora
