#include "cli/command.hpp"

#include <algorithm>
#include <ostream>

namespace velora::cli {
namespace {

// A function-local list, so registration from other files' static objects never runs
// before the list exists.
std::vector<Command>& registry() {
    static std::vector<Command> all;
    return all;
}

}  // namespace

const std::vector<Command>& commands() {
    return registry();
}

RegisterCommand::RegisterCommand(const Command& command) {
    auto& all = registry();
    const auto position = std::lower_bound(
        all.begin(), all.end(), command,
        [](const Command& left, const Command& right) { return left.name < right.name; });
    all.insert(position, command);
}

int usageError(const Command& command, std::ostream& err) {
    err << "usage: velora-cli " << command.synopsis << "\n";
    return 2;
}

}  // namespace velora::cli
