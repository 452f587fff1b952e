#include "lightroom/lr_controller.hpp"

#include <gtest/gtest.h>

#include "lightroom/answer_url.hpp"
#include "lightroom/plugin_command_path.hpp"
#include "platform/simulated/simulated_alerts.hpp"
#include "platform/simulated/simulated_workspace.hpp"
#include "support/manual_main_queue.hpp"

namespace velora {
namespace {

using Pids = std::vector<std::int32_t>;

SimulatedApplication lightroom(std::int32_t pid, std::string path = "/Applications/LRC.app",
                               std::optional<std::string> version = "14.3") {
    return SimulatedApplication{pid,
                                std::string(lightroomBundleIdentifier),
                                "Lightroom Classic",
                                std::move(path),
                                std::move(version),
                                false};
}

SimulatedApplication other(std::int32_t pid, std::optional<std::string> bundleIdentifier) {
    return SimulatedApplication{pid,     std::move(bundleIdentifier),
                                "Other", "/Applications/Other" + std::to_string(pid) + ".app",
                                "1.0",   false};
}

class ControllerTest : public testing::Test {
  protected:
    LRController& makeController() {
        controller_ = std::make_unique<LRController>(workspace_, queue_, alerts_,
                                                     LRPluginLocations{"/nonexistent", {}});
        return *controller_;
    }

    SimulatedWorkspace workspace_;
    ManualMainQueue queue_;
    SimulatedAlerts alerts_;
    std::unique_ptr<LRController> controller_;
};

TEST_F(ControllerTest, ListsLightroomProcessesAtCreationAndFollowsTheWorkspace) {
    workspace_.launch(other(10, "com.other.app"));
    workspace_.launch(lightroom(20, "/Applications/LRC 13.app"));
    workspace_.launch(other(30, std::string(lightroomBundleIdentifier) + "Beta"));
    workspace_.launch(other(40, "com.adobe.lightroomclassiccc7"));
    workspace_.launch(other(50, std::nullopt));
    workspace_.launch(lightroom(60, "/Applications/LRC 14.app"));
    auto& controller = makeController();
    EXPECT_EQ(controller.runningProcessIdentifiers().value(), (Pids{20, 60}));

    // Later changes are assigned on the main queue only.
    workspace_.quit(20);
    workspace_.launch(lightroom(70));
    EXPECT_EQ(controller.runningProcessIdentifiers().value(), (Pids{20, 60}));
    queue_.drain();
    EXPECT_EQ(controller.runningProcessIdentifiers().value(), (Pids{60, 70}));
}

TEST_F(ControllerTest, PostedWorkOutlivingTheControllerDoesNothing) {
    makeController();
    workspace_.launch(lightroom(20));
    controller_.reset();
    EXPECT_GT(queue_.drain(), 0U);
}

TEST_F(ControllerTest, TellsTheVersionOfLightroomProcessesOnly) {
    workspace_.launch(lightroom(20, "/Applications/LRC.app", "14.3"));
    workspace_.launch(other(30, "com.other.app"));
    workspace_.launch(lightroom(40, "/Applications/Unversioned.app", std::nullopt));
    workspace_.launch(SimulatedApplication{50, std::string(lightroomBundleIdentifier), "LRC",
                                           std::nullopt, std::nullopt, false});
    const auto& controller = makeController();
    EXPECT_EQ(controller.lightroomVersion(20), "14.3");
    EXPECT_EQ(controller.lightroomVersion(30), std::nullopt);
    EXPECT_EQ(controller.lightroomVersion(40), std::nullopt);
    EXPECT_EQ(controller.lightroomVersion(50), std::nullopt);
    EXPECT_EQ(controller.lightroomVersion(99), std::nullopt);
}

TEST_F(ControllerTest, SendsToTheGivenProcessOrTheFirstLightroom) {
    workspace_.launch(lightroom(20, "/Applications/First.app"));
    workspace_.launch(lightroom(30, "/Applications/Second.app"));
    auto& controller = makeController();
    const std::vector<PluginQueryItem> items{{"w", "2"}, {"h", "3"}};

    EXPECT_TRUE(controller.sendCommand("aspectRatio", items, 30));
    EXPECT_TRUE(controller.sendCommand(pluginCommandPath::developPresets, {}));
    const OpenOptions quiet{.activates = false, .hides = false, .addsToRecentItems = false};
    EXPECT_EQ(
        workspace_.openedURLs(),
        (std::vector<OpenedURLRequest>{
            {"lightroom://com.plugin.velora/aspectRatio?w=2&h=3", "/Applications/Second.app",
             quiet},
            {"lightroom://com.plugin.velora/developPresets?", "/Applications/First.app", quiet},
        }));
}

TEST_F(ControllerTest, SendsNothingWithoutATarget) {
    workspace_.launch(SimulatedApplication{20, std::string(lightroomBundleIdentifier), "LRC",
                                           std::nullopt, std::nullopt, false});
    auto& controller = makeController();
    EXPECT_FALSE(controller.sendCommand("edit", {}, 20));    // no bundle location
    EXPECT_FALSE(controller.sendCommand("edit", {}, 99));    // no such process
    EXPECT_FALSE(controller.sendCommand("edit?x", {}, 20));  // no URL
    workspace_.quit(20);
    queue_.drain();
    EXPECT_FALSE(controller.sendCommand("edit", {}));  // no Lightroom
    EXPECT_TRUE(workspace_.openedURLs().empty());
}

TEST_F(ControllerTest, PublishesTheAnswersPresetListOnTheMainQueue) {
    auto& controller = makeController();
    std::vector<DevelopPresetList> heard;
    auto subscription = controller.developPresets().subscribe(
        [&](const DevelopPresetList& presets) { heard.push_back(presets); });

    EXPECT_TRUE(controller.handleAnswerURL("velora:developPresets?A=B&A=C"));
    EXPECT_TRUE(heard.empty());
    queue_.drain();
    EXPECT_EQ(controller.developPresets().value(), (DevelopPresetList{{"A", {"B", "C"}}}));

    // Answers that do not match leave the last list alone.
    EXPECT_FALSE(controller.handleAnswerURL("velora://developPresets?A=B"));
    EXPECT_FALSE(controller.handleAnswerURL("velora:developPresets"));
    EXPECT_FALSE(controller.handleAnswerURL("other:developPresets?A=B"));
    queue_.drain();
    EXPECT_EQ(heard.size(), 1U);

    EXPECT_TRUE(controller.handleAnswerURL("velora:developPresets?"));
    queue_.drain();
    EXPECT_TRUE(controller.developPresets().value().empty());
}

// A preset whose name is full of URL syntax, sent by sendCommand, arrives as named.
TEST_F(ControllerTest, PresetNamesSurviveTheCommandURL) {
    workspace_.launch(lightroom(20));
    auto& controller = makeController();
    const std::vector<PluginQueryItem> preset{{"Color & Tone #1", "50% + Grain = B&W Ünï 📷"}};
    ASSERT_TRUE(controller.sendCommand(pluginCommandPath::developPresets, preset, 20));
    const auto parsed = parseURL(workspace_.openedURLs().at(0).url);
    ASSERT_TRUE(parsed && parsed->query);
    EXPECT_EQ(*parsed->query, preset);
}

}  // namespace
}  // namespace velora
