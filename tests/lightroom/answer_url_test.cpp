#include "lightroom/answer_url.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "lightroom/lr_controller.hpp"
#include "platform/simulated/simulated_alerts.hpp"
#include "platform/simulated/simulated_workspace.hpp"
#include "support/manual_main_queue.hpp"

namespace velora {
namespace {

struct AnswerCase {
    std::string url;
    std::optional<DevelopPresetList> expected;
};

TEST(AnswerURL, AcceptsOnlyTheDevelopPresetsAnswer) {
    const std::vector<AnswerCase> cases{
        {"velora:developPresets?A=B", DevelopPresetList{{"A", {"B"}}}},
        // Several presets of one folder end up in one set.
        {"velora:developPresets?F=p1&F=p2&G=q&F=p1",
         DevelopPresetList{{"F", {"p1", "p2"}}, {"G", {"q"}}}},
        // A query without items is an empty list; items without "=" are skipped.
        {"velora:developPresets?", DevelopPresetList{}},
        {"velora:developPresets?A&B=c&&", DevelopPresetList{{"B", {"c"}}}},
        {"velora:developPresets?A=", DevelopPresetList{{"A", {""}}}},
        // A plus sign is a plus sign.
        {"velora:developPresets?a+b=c+d", DevelopPresetList{{"a+b", {"c+d"}}}},
        {"velora:developPresets?%41=%42", DevelopPresetList{{"A", {"B"}}}},
        // Not the answer.
        {"velora://developPresets?A=B", std::nullopt},
        {"velora:developPresets", std::nullopt},
        {"velora:/developPresets?A=B", std::nullopt},
        {"velora:developPresets/?A=B", std::nullopt},
        {"velora:otherPath?A=B", std::nullopt},
        {"velora:?A=B", std::nullopt},
        {"VELORA:developPresets?A=B", std::nullopt},
        {"lightroom:developPresets?A=B", std::nullopt},
        {"http://example.com/developPresets?A=B", std::nullopt},
        {"developPresets?A=B", std::nullopt},
        {"", std::nullopt},
        {"velora:developPresets?A=%zz", std::nullopt},
        {"velora:developPresets?A=B C", std::nullopt},
        {"velora:developPresets?A=B#fragment", DevelopPresetList{{"A", {"B"}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(developPresetsFromAnswer(c.url), c.expected) << c.url;
    }
}

std::string readFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The plug-in's own answer for a catalogue of awkward preset names, handed to the
// controller as the application shell hands it over.
TEST(AnswerURL, TheControllerPublishesThePluginsAnswerFixture) {
    const std::string directory = VELORA_SOURCE_DIR "/tests/fixtures/plugin/";
    const auto expectedJson = nlohmann::json::parse(readFile(directory + "answer-expected.json"));
    DevelopPresetList expected;
    for (const auto& [folder, names] : expectedJson.items()) {
        for (const auto& name : names) expected[folder].insert(name.get<std::string>());
    }
    ASSERT_EQ(expected.size(), 5U);

    SimulatedWorkspace workspace;
    ManualMainQueue queue;
    SimulatedAlerts alerts;
    LRController controller(workspace, queue, alerts, LRPluginLocations{});
    // One answer URL per line; each accepted one replaces the list.
    std::istringstream lines(readFile(directory + "answer-urls.txt"));
    std::size_t accepted = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (controller.handleAnswerURL(line)) ++accepted;
    }
    queue.drain();
    EXPECT_GE(accepted, 1U);
    EXPECT_EQ(controller.developPresets().value(), expected);
}

TEST(AnswerURL, KeepsEncodedBytesThatAreNotText) {
    const auto presets = developPresetsFromAnswer("velora:developPresets?A=%FF%00x");
    ASSERT_TRUE(presets);
    ASSERT_EQ(presets->count("A"), 1U);
}

}  // namespace
}  // namespace velora
