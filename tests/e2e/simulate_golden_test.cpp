// Golden scenarios: every tests/e2e/scenarios/NAME.scenario.json is played against the whole
// core on the simulated desktop and its transcript compared with NAME.transcript.json.
// VELORA_REGENERATE=1 rewrites the expected transcripts instead (review the diff).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "simulator/scenario.hpp"
#include "simulator/scenario_world.hpp"

namespace velora {
namespace {

const std::filesystem::path scenarioFolder =
    std::filesystem::path(VELORA_SOURCE_DIR) / "tests/e2e/scenarios";
constexpr std::string_view scenarioSuffix = ".scenario.json";

std::vector<std::string> scenarioNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scenarioFolder)) {
        const auto file = entry.path().filename().string();
        if (file.ends_with(scenarioSuffix)) {
            names.push_back(file.substr(0, file.size() - scenarioSuffix.size()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// How many Accessibility calls Lightroom's path takes is the lookups' business, and changes
// with them; the scenarios hold on to whether any call was made at all. A decision's time
// varies with the machine; they hold on to how many messaging timeouts it took (a decision
// made at once takes none, one that met a hung Lightroom one).
Json withCallCountsAsMadeOrNot(Json transcript, float messagingTimeoutSeconds) {
    const auto normalise = [messagingTimeoutSeconds](Json& entry) {
        if (entry.contains("decisionMilliseconds")) {
            const double timeouts = entry["decisionMilliseconds"].get<double>() / 1000.0 /
                                    static_cast<double>(messagingTimeoutSeconds);
            entry["decisionMilliseconds"] = {{"messagingTimeouts", std::lround(timeouts)}};
        }
        if (entry.contains("verdictCalls")) {
            entry["verdictCalls"] = entry["verdictCalls"].get<int>() != 0 ? "some" : "none";
        }
        if (!entry.contains("accessibilityCalls")) return;
        const bool made = entry["accessibilityCalls"].value("total", 0) != 0;
        entry["accessibilityCalls"] = made ? "some" : "none";
    };
    normalise(transcript["launch"]);
    for (auto& entry : transcript["steps"]) normalise(entry);
    return transcript;
}

bool regenerating() {
    const char* flag = std::getenv("VELORA_REGENERATE");
    return flag != nullptr && std::string_view(flag) == "1";
}

class GoldenScenario : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenScenario, TranscriptMatches) {
    const auto scenarioFile = scenarioFolder / (GetParam() + std::string(scenarioSuffix));
    const auto expectedFile = scenarioFolder / (GetParam() + ".transcript.json");
    auto scenario = loadScenarioFile(scenarioFile);
    ASSERT_TRUE(scenario) << scenario.error().text();
    const auto transcript = runScenario(*scenario);

    if (regenerating()) {
        std::ofstream(expectedFile) << transcript.dump(2) << "\n";
        GTEST_SKIP() << "rewrote " << expectedFile;
    }
    std::ifstream stream(expectedFile);
    ASSERT_TRUE(stream) << "no " << expectedFile << " (run with VELORA_REGENERATE=1)";
    std::stringstream text;
    text << stream.rdbuf();
    const auto expected = TranscriptJson::parse(text.str());
    const auto timeout = scenario->configuration.messagingTimeoutSeconds;
    const Json actualPlain = withCallCountsAsMadeOrNot(Json::parse(transcript.dump()), timeout);
    const Json expectedPlain = withCallCountsAsMadeOrNot(Json::parse(expected.dump()), timeout);
    EXPECT_TRUE(actualPlain == expectedPlain)
        << "differences (JSON patch from expected to actual):\n"
        << Json::diff(expectedPlain, actualPlain).dump(2);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenScenario, ::testing::ValuesIn(scenarioNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace velora
