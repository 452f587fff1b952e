// The README's demo: `velora-cli simulate examples/demo.json` prints a transcript in which
// the bound sliders moved by their steps in the model Lightroom.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct CommandResult {
    int status = -1;
    std::string output;
};

CommandResult run(const std::string& command) {
    CommandResult result;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (auto read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        result.output.append(buffer.data(), read);
    }
    result.status = pclose(pipe.release());
    return result;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

TEST(SimulateDemo, BoundSlidersMoveByTheirStepsInTheModel) {
    const auto result = run(quoted(VELORA_CLI) + " simulate " +
                            quoted(std::string(VELORA_SOURCE_DIR) + "/examples/demo.json"));
    ASSERT_EQ(result.status, 0) << result.output;
    const auto transcript = nlohmann::json::parse(result.output);
    const auto& sliders = transcript.at("sliders").at("lightroom");

    // Exposure: up, up, down, (passed in the Finder, in the text field and while off), up.
    EXPECT_NEAR(sliders.at("slider.exposure").get<double>(), 0.2, 1e-9);
    // Contrast: three auto-repeated key downs of 10 each.
    EXPECT_DOUBLE_EQ(sliders.at("slider.contrast").get<double>(), 30);
    // Temperature: the Kelvin slider moves by the step 100 divided by 50.
    EXPECT_DOUBLE_EQ(sliders.at("slider.temperature").get<double>(), 5502);
    // Every other slider kept its value.
    EXPECT_DOUBLE_EQ(sliders.at("slider.tint").get<double>(), 0);
    EXPECT_DOUBLE_EQ(sliders.at("slider.highlights").get<double>(), 0);

    // Each Exposure move is one write of the slider's value, in order.
    std::vector<double> exposureWrites;
    for (const auto& entry : transcript.at("steps")) {
        if (!entry.contains("lightroom") || !entry["lightroom"].contains("changes")) continue;
        for (const auto& write : entry["lightroom"]["changes"]) {
            if (write.at("element") == "slider.exposure" && write.contains("value")) {
                exposureWrites.push_back(write.at("value").get<double>());
            }
        }
    }
    ASSERT_EQ(exposureWrites.size(), 4u);
    const double expected[] = {0.1, 0.2, 0.1, 0.2};
    for (std::size_t i = 0; i < exposureWrites.size(); ++i) {
        EXPECT_NEAR(exposureWrites[i], expected[i], 1e-9) << i;
    }
}

TEST(SimulateDemo, AFaultyScenarioIsRefusedWithItsPathBeforeAnythingRuns) {
    const auto file = std::string(VELORA_SOURCE_DIR) + "/tests/e2e/scenarios/faulty.json";
    const auto result = run(quoted(VELORA_CLI) + " simulate " + quoted(file) + " 2>&1");
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.output.find("steps[1].keyPress.target: no process is named \"lightrom\""),
              std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("\"steps\""), std::string::npos);  // no transcript
}

}  // namespace
