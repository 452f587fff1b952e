// Runs the built velora-cli as a user would and checks what it prints and answers.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// status stays -1 when the process could not be started or did not exit normally.
struct CliRun {
    std::string output;
    int status = -1;
};

// Runs velora-cli with `arguments` through the shell; `redirect` picks the stream captured.
CliRun runCli(const std::string& arguments, const std::string& redirect = "") {
    // The binary path is single-quoted so a path with spaces survives the shell. The arguments are
    // unquoted, so the shell splits them into words.
    const std::string command = "'" VELORA_CLI "' " + arguments + " " + redirect;
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    // fread returns 0 at end of stream, which ends the loop.
    while (const auto count = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), count);
    }
    const int status = pclose(pipe);
    // WEXITSTATUS is read only after WIFEXITED confirms a normal exit. A process killed by a
    // signal gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CliCatalogue, PrintsTheWholeCatalogue) {
    const CliRun run = runCli("catalogue");
    ASSERT_EQ(run.status, 0);
    std::ifstream file(VELORA_SOURCE_DIR "/tests/catalogue/fixtures/catalogue.json");
    EXPECT_EQ(nlohmann::json::parse(run.output), nlohmann::json::parse(file));
}

TEST(CliCatalogue, BadArgumentsPrintUsageToStandardErrorAndExitTwo) {
    // The empty string tests running with no arguments at all.
    for (const std::string arguments : {"", "catalog", "catalogue --all", "--frobnicate"}) {
        // With standard error discarded, the captured output is standard output only, and it must
        // be empty.
        const CliRun quiet = runCli(arguments, "2>/dev/null");
        EXPECT_EQ(quiet.status, 2) << arguments;
        EXPECT_EQ(quiet.output, "") << arguments;

        // The shell applies redirections left to right, so standard error goes to the pipe before
        // standard output goes to /dev/null, and only error text is captured.
        const CliRun errors = runCli(arguments, "2>&1 >/dev/null");
        EXPECT_NE(errors.output.find("usage: velora-cli"), std::string::npos) << arguments;
    }
}

TEST(CliCatalogue, HelpListsTheCommand) {
    const CliRun run = runCli("--help");
    // Help counts as success and is printed to standard output.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("catalogue"), std::string::npos);
}

}  // namespace
