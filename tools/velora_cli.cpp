// velora-cli: command-line access to Velora's core on any system. This file only picks the
// command; each command lives in its own file under tools/cli/.
#include <algorithm>
#include <iostream>
#include <string_view>

#include "cli/command.hpp"

namespace {

using velora::cli::commands;

void printUsage(std::ostream& stream) {
    stream << "usage: velora-cli <command> [arguments]\n\ncommands:\n";
    for (const auto& command : commands()) {
        stream << "  " << command.name << "  " << command.summary << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const velora::cli::CliArguments arguments(argv + std::min(argc, 1), argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "help")) {
        printUsage(std::cout);
        return 0;
    }
    if (arguments.empty()) {
        printUsage(std::cerr);
        return 2;
    }
    const auto& all = commands();
    const auto found = std::find_if(
        all.begin(), all.end(), [&](const auto& command) { return command.name == arguments[0]; });
    if (found == all.end()) {
        std::cerr << "velora-cli: unknown command '" << arguments[0] << "'\n";
        printUsage(std::cerr);
        return 2;
    }
    const velora::cli::CliArguments rest(arguments.begin() + 1, arguments.end());
    return found->run(rest, std::cout, std::cerr);
}
