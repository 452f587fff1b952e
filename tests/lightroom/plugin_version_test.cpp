#include "lightroom/plugin_version.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velora {
namespace {

struct VersionCase {
    std::string info;
    std::optional<std::string> expected;
};

TEST(PluginVersion, ReadsTheFirstDeclaration) {
    const std::vector<VersionCase> cases{
        {"VERSION = { major = 1, minor = 0, revision = 0 },", "1.0.0"},
        {"VERSION={major=2,minor=0,}", "2.0"},
        {"VERSION = { major = 2, minor = 0, revision = 4, }", "2.0.4"},
        {"VERSION = { major = 2, minor = 0 }", "2.0"},
        {"VERSION\t=\n{\r\n major =\f07, minor = 010 }", "07.010"},
        {"VERSION = {\xC2\xA0major = 1, minor = 2\xE3\x80\x80}", "1.2"},
        {"x VERSION = { major = 1 } VERSION = { major = 3, minor = 4 }", "3.4"},
        {"VERSION = { major = 1, minor = 2 } VERSION = { major = 3, minor = 4 }", "1.2"},
        // The revision group is optional; a broken one is not skipped over.
        {"VERSION = { major = 1, minor = 2, revision = x }", std::nullopt},
        {"VERSION = { major = 1, minor = 2, revision = 3 x }", std::nullopt},
        // A blank before the comma after a number does not match.
        {"VERSION = { major = 1 , minor = 2 }", std::nullopt},
        {"VERSION = { major = 1, minor = 2 , revision = 3 }", std::nullopt},
        {"VERSION = { minor = 2, major = 1 }", std::nullopt},
        {"VERSION = { major = 1, minor = 2, revision = 3, build = 4 }", std::nullopt},
        {"version = { major = 1, minor = 2 }", std::nullopt},
        {"VERSION = { major = -1, minor = 2 }", std::nullopt},
        {"VERSION = { major = 1, minor = 2", std::nullopt},
        {"VERSION\v= { major = 1, minor = 2 }", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pluginVersionDeclared(c.info), c.expected) << c.info;
    }
}

TEST(PluginVersion, SurvivesLongRunsOfBlanksAndDigits) {
    const std::string blanks(1 << 20, ' ');
    const std::string digits(1 << 20, '7');
    EXPECT_EQ(pluginVersionDeclared("VERSION =" + blanks + "{ major = 1, minor = 2 }"), "1.2");
    EXPECT_EQ(pluginVersionDeclared("VERSION = { major = " + digits + ", minor = 2 }"),
              digits + ".2");
    EXPECT_EQ(pluginVersionDeclared("VERSION =" + blanks), std::nullopt);
}

class PluginFolder : public testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("velora-version-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(PluginFolder, ReadsInfoLuaOfAFolder) {
    std::ofstream(folder_ / "Info.lua")
        << "return {\n\tVERSION = { major = 1, minor = 4, revision = 2 },\n}\n";
    EXPECT_EQ(pluginVersion(folder_), "1.4.2");
}

TEST_F(PluginFolder, FailsWithoutInfoLuaOrDeclaration) {
    const auto missing = pluginVersion(folder_);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(std::holds_alternative<std::error_code>(missing.error()));

    std::ofstream(folder_ / "Info.lua") << "return { LrPluginName = \"Velora\" }\n";
    const auto undeclared = pluginVersion(folder_);
    ASSERT_FALSE(undeclared);
    EXPECT_EQ(undeclared.error(),
              PluginVersionError(LRControllerError::pluginVersionExtractionFailed));
    EXPECT_EQ(description(LRControllerError::pluginVersionExtractionFailed),
              "Could not extract version of the plugin.");
    EXPECT_EQ(description(LRControllerError::bundledPluginMissing),
              "Could not find bundled plugin.");
}

// The plug-in the application carries must declare its version in the form read here.
TEST(PluginVersion, TheCarriedPluginDeclaresItsVersion) {
    const auto version = pluginVersion(VELORA_SOURCE_DIR "/resources/velora-plugin.lrplugin");
    ASSERT_TRUE(version);
    EXPECT_FALSE(version->empty());
}

}  // namespace
}  // namespace velora
