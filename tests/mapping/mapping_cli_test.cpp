// Runs velora-cli's export, import and bindings commands on temporary files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalogue/json_codec.hpp"
#include "keyed_archive_writer.hpp"
#include "platform/plist/plist_user_defaults.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;

struct Run {
    int status;
    std::string out;
};

// The command's exit status and standard output; standard error goes to the test's log.
Run run(const std::string& arguments) {
    const std::string command = std::string(VELORA_CLI) + " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    char buffer[4096];
    while (const auto count = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, count);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

PropertyData data(const std::string& text) {
    return PropertyData(text.begin(), text.end());
}

class MappingCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory = fs::temp_directory_path() /
                    (std::string("velora-cli-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
        defaultsFile = directory / "defaults.plist";
    }
    void TearDown() override { fs::remove_all(directory); }

    void store(const PropertyDictionary& entries) {
        PlistUserDefaults defaults(defaultsFile);
        for (const auto& [key, value] : entries) defaults.set(key, value);
        ASSERT_TRUE(defaults.synchronize());
    }
    PropertyDictionary stored() { return PlistUserDefaults(defaultsFile).allEntries(); }
    std::string withDefaults(const std::string& command) {
        return command + " --defaults " + defaultsFile.string();
    }

    fs::path directory;
    fs::path defaultsFile;
};

TEST_F(MappingCliTest, BindingsMarksSharedShortcutsAndTheOneThatRuns) {
    store({
        {"Menu Item - undo", data(R"({"shortcut":{"keyCode":6,"modifierFlags":1048576}})")},
        {"Slider - exposure",
         data(R"({"decrementShortcut":{"keyCode":6,"modifierFlags":1048576},)"
              R"("incrementShortcut":{"keyCode":14,"modifierFlags":1179648}})")},
        {"Develop Preset - preset2", data(R"({"shortcut":{"keyCode":18,"modifierFlags":0}})")},
    });
    const auto listed = run(withDefaults("bindings"));
    ASSERT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out,
              "1    LRDevelopPreset  preset2   Develop Preset 2 — no preset chosen\n"
              "⌘Z   LRMenuItem       undo      Undo                                 runs (bound 2 "
              "times)\n"
              "⌘Z   LRSlider         exposure  Exposure — decrement                 does not run "
              "(bound 2 times)\n"
              "⇧⌘E  LRSlider         exposure  Exposure — increment\n"
              "\n"
              "Shortcuts bound more than once:\n"
              "  ⌘Z: LRMenuItem undo runs\n");
}

TEST_F(MappingCliTest, OpeningTheConfigurationConvertsOlderEntries) {
    store({
        {"MenuItem#Edit#Undo#menuitem", testing::keyedArchive(6, 0x100000)},
        {"modifierSmallerStepSize", 0.3},
    });
    const auto listed = run(withDefaults("bindings"));
    ASSERT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "⌘Z  LRMenuItem  undo  Undo\n");
    const auto entries = stored();
    EXPECT_FALSE(entries.contains("MenuItem#Edit#Undo#menuitem"));
    EXPECT_TRUE(entries.contains("modifierSmallerStepSize"));
    EXPECT_TRUE(entries.contains("Menu Item - undo"));
}

TEST_F(MappingCliTest, ExportThenImportIntoAnotherConfiguration) {
    store({{"Key - return", data(R"({"shortcut":{"keyCode":36,"modifierFlags":1048576}})")}});
    const auto file = directory / "mappings.json";
    const auto exported = run(withDefaults("export " + file.string()));
    ASSERT_EQ(exported.status, 0);
    EXPECT_EQ(exported.out, "Exported the mappings to " + file.string() + ".\n");

    defaultsFile = directory / "other.plist";
    const auto imported = run(withDefaults("import " + file.string()));
    ASSERT_EQ(imported.status, 0);
    EXPECT_EQ(run(withDefaults("bindings")).out, "⌘↩  LRKey  return  Enter\n");
    EXPECT_TRUE(stored().contains("Key - return"));
}

TEST_F(MappingCliTest, AnOlderExportIsImportedAndRewritten) {
    const auto file = directory / "older.plist";
    fs::copy_file(fs::path(VELORA_SOURCE_DIR) / "tests/fixtures/mapping/older-export.plist", file);
    ASSERT_EQ(run(withDefaults("import " + file.string())).status, 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(parseJsonText(text.str())) << "rewritten as JSON";
    EXPECT_TRUE(stored().contains("Menu Item - setStarRating3"));
}

TEST_F(MappingCliTest, FailuresAndBadArguments) {
    EXPECT_EQ(run(withDefaults("import " + (directory / "missing.json").string())).status, 1);
    const auto invalid = directory / "invalid.plist";
    fs::copy_file(fs::path(VELORA_SOURCE_DIR) / "tests/fixtures/mapping/not-older-export.plist",
                  invalid);
    EXPECT_EQ(run(withDefaults("import " + invalid.string())).status, 1);
    EXPECT_EQ(run(withDefaults("import")).status, 2);
    EXPECT_EQ(run(withDefaults("export a.json b.json")).status, 2);
    EXPECT_EQ(run(withDefaults("bindings extra")).status, 2);
    EXPECT_EQ(run("bindings --defaults").status, 2);
    EXPECT_FALSE(fs::exists(defaultsFile)) << "nothing to write, nothing written";
}

}  // namespace
}  // namespace velora
