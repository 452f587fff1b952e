#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lightroom/lr_controller.hpp"
#include "platform/simulated/simulated_alerts.hpp"
#include "platform/simulated/simulated_workspace.hpp"
#include "support/manual_main_queue.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;

std::string infoLua(const std::string& declaration) {
    return "return {\n\tLrToolkitIdentifier = \"com.plugin.velora\",\n\t" + declaration + ",\n}\n";
}

std::string version(int major, int minor, std::optional<int> revision = std::nullopt) {
    std::string text =
        "VERSION = { major = " + std::to_string(major) + ", minor = " + std::to_string(minor);
    if (revision) text += ", revision = " + std::to_string(*revision);
    return text + " }";
}

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string readFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

const AlertRequest restartDialog{
    AlertStyle::critical,
    "Restart Adobe Lightroom Classic",
    "To complete the installation of Velora, Adobe Lightroom Classic needs to be closed. Please "
    "click the button below to allow Velora to close Adobe Lightroom Classic, finish the "
    "installation, and then restart Adobe Lightroom Classic.",
    {"Restart"}};
const AlertRequest internalError{AlertStyle::warning,
                                 "Internal Error",
                                 "Error encountered while setting up internal component.",
                                 {}};

class InstallerTest : public testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("velora-installer-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        resources_ = root_ / "Velora.app/Contents/Resources";
        modules_ = defaultModulesFolder(root_ / "home");
        carried_ = resources_ / pluginFolderName;
        installed_ = modules_ / pluginFolderName;
        writeFile(carried_ / "Info.lua", infoLua(version(1, 1, 0)));
        writeFile(carried_ / "URLHandler.lua", "-- new handler\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    LRController& controller(std::optional<fs::path> resources) {
        controller_ = std::make_unique<LRController>(workspace_, queue_, alerts_,
                                                     LRPluginLocations{modules_, resources});
        return *controller_;
    }
    LRController& controller() { return controller(resources_); }

    void installOld(const std::string& declaration) {
        writeFile(installed_ / "Info.lua", infoLua(declaration));
        writeFile(installed_ / "Old.lua", "-- old\n");
    }

    std::int32_t launchLightroom(const std::string& path, bool hidden = false) {
        return workspace_.launch(SimulatedApplication{0, std::string(lightroomBundleIdentifier),
                                                      "Lightroom Classic", path, "14.3", hidden});
    }

    fs::path root_, resources_, modules_, carried_, installed_;
    SimulatedWorkspace workspace_;
    ManualMainQueue queue_;
    SimulatedAlerts alerts_;
    std::unique_ptr<LRController> controller_;
};

TEST_F(InstallerTest, FreshInstallWithoutLightroomCopiesSilently) {
    controller().installPlugin();
    EXPECT_EQ(readFile(installed_ / "Info.lua"), readFile(carried_ / "Info.lua"));
    EXPECT_EQ(readFile(installed_ / "URLHandler.lua"), "-- new handler\n");
    EXPECT_TRUE(alerts_.shown().empty());
}

TEST_F(InstallerTest, FreshInstallWhileLightroomRunsOffersTheRestart) {
    const auto pid = launchLightroom("/Applications/LRC.app");
    auto& lr = controller();
    alerts_.queueAnswer(0);
    lr.installPlugin();
    EXPECT_TRUE(fs::exists(installed_ / "Info.lua"));
    EXPECT_EQ(alerts_.shown(), std::vector<AlertRequest>{restartDialog});
    EXPECT_EQ(workspace_.terminateRequests(), std::vector<std::int32_t>{pid});
}

// Versions compare component by component as numbers: 1.9 is older than 1.10.
TEST_F(InstallerTest, ReplacesAnOlderCopy) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {version(1, 0, 9), version(1, 1, 0)},
        {version(1, 9), version(1, 10)},
        {version(1, 0, 9), version(1, 0, 10)},
        {version(1, 1), version(1, 1, 1)},
    };
    for (const auto& [installed, carried] : cases) {
        fs::remove_all(installed_);
        installOld(installed);
        writeFile(carried_ / "Info.lua", infoLua(carried));
        controller().installPlugin();
        EXPECT_EQ(readFile(installed_ / "Info.lua"), infoLua(carried)) << installed;
        EXPECT_FALSE(fs::exists(installed_ / "Old.lua")) << installed << " vs " << carried;
    }
    EXPECT_TRUE(alerts_.shown().empty());
}

// 1.10 is newer than 1.9 and 1.1 the same as 1.1.0, though neither holds as plain text.
TEST_F(InstallerTest, LeavesAnEqualOrNewerCopyAlone) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {version(1, 1, 0), version(1, 1, 0)}, {version(1, 2), version(1, 1, 0)},
        {version(1, 10), version(1, 9)},      {version(1, 0, 10), version(1, 0, 9)},
        {version(1, 1), version(1, 1, 0)},
    };
    launchLightroom("/Applications/LRC.app");
    for (const auto& [installed, carried] : cases) {
        fs::remove_all(installed_);
        installOld(installed);
        writeFile(carried_ / "Info.lua", infoLua(carried));
        controller().installPlugin();
        EXPECT_TRUE(fs::exists(installed_ / "Old.lua")) << installed << " vs " << carried;
        EXPECT_EQ(readFile(installed_ / "Info.lua"), infoLua(installed));
    }
    EXPECT_TRUE(alerts_.shown().empty());
    EXPECT_TRUE(workspace_.terminateRequests().empty());
}

TEST_F(InstallerTest, UnreadableVersionsShowTheInternalErrorAndChangeNothing) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases{
        {"installed copy without Info.lua", [&] { writeFile(installed_ / "Old.lua", "-- old\n"); }},
        {"blank before the comma", [&] { installOld("VERSION = { major = 1 , minor = 0 }"); }},
        {"carried copy without declaration",
         [&] {
             installOld(version(1, 0));
             writeFile(carried_ / "Info.lua", "return {}\n");
         }},
    };
    for (const auto& c : cases) {
        fs::remove_all(installed_);
        writeFile(carried_ / "Info.lua", infoLua(version(1, 1, 0)));
        c.arrange();
        alerts_.clearShown();
        controller().installPlugin();
        EXPECT_EQ(alerts_.shown(), std::vector<AlertRequest>{internalError}) << c.name;
        EXPECT_TRUE(fs::exists(installed_ / "Old.lua")) << c.name;
        EXPECT_FALSE(fs::exists(installed_ / "URLHandler.lua")) << c.name;
    }
}

TEST_F(InstallerTest, ABundleWithoutResourcesShowsTheInternalError) {
    controller(std::nullopt).installPlugin();
    EXPECT_EQ(alerts_.shown(), std::vector<AlertRequest>{internalError});
    EXPECT_TRUE(fs::is_directory(modules_));  // made before the resources were looked for
    EXPECT_FALSE(fs::exists(installed_));
}

TEST_F(InstallerTest, AMissingCarriedPluginShowsTheInternalError) {
    fs::remove_all(carried_);
    controller().installPlugin();
    EXPECT_EQ(alerts_.shown(), std::vector<AlertRequest>{internalError});
    EXPECT_FALSE(fs::exists(installed_));
}

TEST_F(InstallerTest, AModulesFolderThatCannotBeMadeShowsTheInternalError) {
    writeFile(root_ / "home/Library/Application Support/Adobe", "a file in the way");
    controller().installPlugin();
    EXPECT_EQ(alerts_.shown(), std::vector<AlertRequest>{internalError});
}

TEST_F(InstallerTest, RemovingAnOlderCopyNeverFollowsALinkOut) {
    const fs::path outside = root_ / "outside";
    writeFile(outside / "precious.txt", "keep me");
    installOld(version(1, 0));
    fs::create_directory_symlink(outside, installed_ / "linkedFolder");
    fs::create_symlink(outside / "precious.txt", installed_ / "linkedFile");

    controller().installPlugin();
    EXPECT_EQ(readFile(outside / "precious.txt"), "keep me");
    EXPECT_FALSE(fs::exists(installed_ / "linkedFolder"));
    EXPECT_FALSE(fs::exists(installed_ / "Old.lua"));
    EXPECT_EQ(readFile(installed_ / "Info.lua"), readFile(carried_ / "Info.lua"));
}

TEST_F(InstallerTest, AnInstalledCopyThatIsALinkIsReplacedWithoutTouchingItsTarget) {
    const fs::path outside = root_ / "elsewhere/velora-plugin.lrplugin";
    writeFile(outside / "Info.lua", infoLua(version(1, 0)));
    writeFile(outside / "Old.lua", "-- old\n");
    fs::create_directories(modules_);
    fs::create_directory_symlink(outside, installed_);

    controller().installPlugin();
    EXPECT_TRUE(fs::exists(outside / "Old.lua"));
    EXPECT_EQ(readFile(outside / "Info.lua"), infoLua(version(1, 0)));
    EXPECT_FALSE(fs::is_symlink(installed_));
    EXPECT_EQ(readFile(installed_ / "Info.lua"), readFile(carried_ / "Info.lua"));
    EXPECT_TRUE(alerts_.shown().empty());
}

TEST_F(InstallerTest, RestartQuitsEveryLightroomAndReopensEachFromItsBundle) {
    workspace_.launch(
        SimulatedApplication{5, "com.other.app", "Other", "/Applications/Other.app", "1", false});
    const auto first = launchLightroom("/Applications/LRC 13.app", true);
    const auto second = launchLightroom("/Applications/LRC 14.app");
    auto& lr = controller();
    alerts_.queueAnswer(0);
    lr.installPlugin();
    EXPECT_EQ(workspace_.terminateRequests(), (std::vector<std::int32_t>{first, second}));
    EXPECT_EQ(lr.pendingRestartCount(), 2U);

    // Nothing reopens before its process has ended, and only on the main queue.
    workspace_.quit(second);
    EXPECT_TRUE(workspace_.openApplicationRequests().empty());
    queue_.drain();
    EXPECT_EQ(workspace_.openApplicationRequests(),
              (std::vector<OpenApplicationRequest>{
                  {"/Applications/LRC 14.app", {.activates = false, .hides = false}}}));
    EXPECT_EQ(lr.pendingRestartCount(), 1U);

    workspace_.quit(5);
    workspace_.quit(first);
    queue_.drain();
    EXPECT_EQ(workspace_.openApplicationRequests().size(), 2U);
    EXPECT_EQ(
        workspace_.openApplicationRequests()[1],
        (OpenApplicationRequest{"/Applications/LRC 13.app", {.activates = false, .hides = true}}));
    EXPECT_EQ(lr.pendingRestartCount(), 0U);
}

TEST_F(InstallerTest, AProcessThatQuitsAtOnceIsStillReopened) {
    launchLightroom("/Applications/LRC.app");
    workspace_.setQuitsOnRequest(true);
    workspace_.setLaunchesOnOpen(true);
    auto& lr = controller();
    lr.restartLightroom();
    queue_.drain();
    EXPECT_EQ(workspace_.openApplicationRequests().size(), 1U);
    EXPECT_EQ(lr.runningProcessIdentifiers().value().size(), 1U);
    EXPECT_EQ(lr.pendingRestartCount(), 0U);
}

TEST_F(InstallerTest, RestartSkipsLightroomWithoutBundleLocation) {
    workspace_.launch(SimulatedApplication{7, std::string(lightroomBundleIdentifier), "LRC",
                                           std::nullopt, std::nullopt, false});
    auto& lr = controller();
    lr.restartLightroom();
    EXPECT_TRUE(workspace_.terminateRequests().empty());
    EXPECT_EQ(lr.pendingRestartCount(), 0U);
}

}  // namespace
}  // namespace velora
