// velora-cli simulate: plays a scenario against the whole core on the simulated desktop and
// prints its transcript (docs/simulate.md).
#include <ostream>
#include <string>

#include "cli/command.hpp"
#include "simulator/scenario.hpp"
#include "simulator/scenario_world.hpp"

namespace velora::cli {
namespace {

int runSimulate(const CliArguments& arguments, std::ostream& out, std::ostream& err);

const Command simulateCommand{"simulate",
                              "play a scenario against the simulated desktop, print its transcript",
                              "simulate SCENARIO.json", runSimulate};

const RegisterCommand registered{simulateCommand};

int runSimulate(const CliArguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() != 1) return usageError(simulateCommand, err);
    const std::string file(arguments.front());
    // Nothing runs unless the whole scenario is sound.
    auto scenario = loadScenarioFile(file);
    if (!scenario) {
        err << "velora-cli simulate: " << file << ": " << scenario.error().text() << "\n";
        return 1;
    }
    out << runScenario(*scenario).dump(2) << "\n";
    out.flush();
    if (!out) {
        err << "velora-cli simulate: could not write the transcript\n";
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace velora::cli
