#include "simulator/scenario.hpp"

#include <fstream>
#include <sstream>

#include "simulator/scenario_checks.hpp"
#include "simulator/scenario_reading.hpp"

#ifndef VELORA_MODELS_DIR
#define VELORA_MODELS_DIR ""
#endif

namespace velora {

using namespace scenario_json;
using namespace scenario_reading;

std::filesystem::path builtInModelsFolder() {
    return VELORA_MODELS_DIR;
}

Result<Scenario, DecodeError> parseScenario(const Json& json, const ScenarioPaths& paths) {
    if (auto ok = expectMembers(json, {"name", "description", "system", "processes",
                                       "configuration", "holdMainQueueAtLaunch", "steps"});
        !ok) {
        return fail(ok.error());
    }
    Scenario scenario;
    auto name = requiredText(json, "name");
    if (!name) return fail(name.error());
    scenario.name = *name;
    auto description = optionalText(json, "description");
    if (!description) return fail(description.error());
    scenario.description = *description;
    if (json.contains("system")) {
        auto parsed = system(json["system"]);
        if (!parsed) return fail(parsed.error().inMember("system"));
        scenario.system = *parsed;
    }
    if (json.contains("processes")) {
        const auto& processes = json["processes"];
        if (!processes.is_array()) {
            return fail(DecodeError{
                "processes", "expected a list of processes, found " + describeJson(processes)});
        }
        for (std::size_t i = 0; i < processes.size(); ++i) {
            auto parsed = process(processes[i], paths);
            if (!parsed) return fail(parsed.error().atIndex(i).inMember("processes"));
            scenario.processes.push_back(std::move(*parsed));
        }
    }
    if (json.contains("configuration")) {
        auto parsed = configuration(json["configuration"], paths);
        if (!parsed) return fail(parsed.error().inMember("configuration"));
        scenario.configuration = std::move(*parsed);
    }
    auto hold = optionalBoolean(json, "holdMainQueueAtLaunch");
    if (!hold) return fail(hold.error());
    scenario.holdMainQueueAtLaunch = hold->value_or(false);
    auto steps = requiredMember(json, "steps");
    if (!steps) return fail(steps.error());
    if (!(*steps)->is_array()) {
        return fail(
            DecodeError{"steps", "expected a list of steps, found " + describeJson(**steps)});
    }
    for (std::size_t i = 0; i < (*steps)->size(); ++i) {
        auto parsed = step((**steps)[i], paths);
        if (!parsed) return fail(parsed.error().atIndex(i).inMember("steps"));
        scenario.steps.push_back(std::move(*parsed));
    }
    if (auto ok = checkReferences(scenario); !ok) return fail(ok.error());
    return scenario;
}

Result<Scenario, DecodeError> parseScenarioText(std::string_view text, const ScenarioPaths& paths) {
    auto json = parseJsonText(text);
    if (!json) return fail(json.error());
    return parseScenario(*json, paths);
}

Result<Scenario, DecodeError> loadScenarioFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return fail(DecodeError{"", "cannot read " + file.string()});
    std::ostringstream text;
    text << stream.rdbuf();
    const ScenarioPaths paths{file.parent_path(), builtInModelsFolder()};
    return parseScenarioText(text.str(), paths);
}

}  // namespace velora
