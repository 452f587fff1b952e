#pragma once

// Thread-safety: commands register during static initialisation and run on the main
// thread; nothing here is used from other threads.
//
// A velora-cli command lives in its own file under tools/cli/ and registers itself:
//
//   namespace {
//   int run(const CliArguments& arguments, std::ostream& out, std::ostream& err) { ... }
//   const RegisterCommand registered{{"name", "one-line summary", "name [arguments]", run}};
//   }
//
// Every .cpp file of tools/cli/ is built into velora-cli, so adding a command touches no
// other file. A command answers its exit status: 0 done, 1 failed, 2 bad arguments.

#include <iosfwd>
#include <string_view>
#include <vector>

namespace velora::cli {

// The arguments after the command's name.
using CliArguments = std::vector<std::string_view>;

struct Command final {
    std::string_view name;
    std::string_view summary;
    std::string_view synopsis;
    int (*run)(const CliArguments& arguments, std::ostream& out, std::ostream& err);
};

// Every registered command, sorted by name.
[[nodiscard]] const std::vector<Command>& commands();

struct RegisterCommand final {
    explicit RegisterCommand(const Command& command);
};

// The exit status for bad arguments, after writing the command's synopsis to `err`.
int usageError(const Command& command, std::ostream& err);

}  // namespace velora::cli
