#pragma once

// Thread-safety: main thread. The workspace may tell the controller about launches and
// terminations on any thread; the controller hops to the main queue before it assigns
// anything, and work it posted finds nothing to do once the controller is gone.
//
// Velora's single view of Lightroom Classic as a running program: the processes running
// now, the version of each, the command channel to the companion plug-in with the develop
// preset list it answers, and the plug-in's installer.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/plugin_query_item.hpp"
#include "lightroom/develop_preset_list.hpp"
#include "lightroom/lr_controller_error.hpp"
#include "platform/alerts.hpp"
#include "platform/workspace.hpp"
#include "support/main_queue.hpp"
#include "support/observable.hpp"
#include "support/result.hpp"

namespace velora {

// Lightroom Classic's bundle identifier, compared exactly.
inline constexpr std::string_view lightroomBundleIdentifier = "com.adobe.LightroomClassicCC7";

// The companion plug-in's folder, in the application's resources and in the modules folder.
inline constexpr std::string_view pluginFolderName = "velora-plugin.lrplugin";

// The Lightroom Classic processes of a list of running applications, in list order.
[[nodiscard]] std::vector<std::int32_t> lightroomProcessIdentifiers(
    const std::vector<RunningApplication>& applications);

// Where the installer finds and puts the plug-in; tests point both at temporary folders.
struct LRPluginLocations final {
    // Lightroom's modules folder (see defaultModulesFolder).
    std::filesystem::path modulesFolder;
    // The application's resource folder; none when the bundle has none.
    std::optional<std::filesystem::path> resourceFolder;

    [[nodiscard]] std::filesystem::path installedPlugin() const {
        return modulesFolder / pluginFolderName;
    }
    [[nodiscard]] std::optional<std::filesystem::path> carriedPlugin() const;
};

// The user's Lightroom modules folder: home + "/Library/Application
// Support/Adobe/Lightroom/Modules".
[[nodiscard]] std::filesystem::path defaultModulesFolder(const std::filesystem::path& home);

class LRController final {
  public:
    using ProcessIdentifiers = std::vector<std::int32_t>;

    // All must outlive the controller. The running processes are read at once and followed
    // from then on.
    LRController(Workspace& workspace, MainQueue& queue, Alerts& alerts,
                 LRPluginLocations pluginLocations);
    LRController(const LRController&) = delete;
    LRController& operator=(const LRController&) = delete;
    ~LRController();

    // The workspace the controller follows and opens its URLs through (the command channel's
    // opening is safe from the automation thread).
    [[nodiscard]] Workspace& workspace() const { return workspace_; }

    // Every running Lightroom Classic process, in the workspace's order.
    [[nodiscard]] Observable<ProcessIdentifiers>& runningProcessIdentifiers() {
        return runningProcessIdentifiers_;
    }
    [[nodiscard]] const Observable<ProcessIdentifiers>& runningProcessIdentifiers() const {
        return runningProcessIdentifiers_;
    }

    // The bundle version ("CFBundleVersion") of a running Lightroom Classic process; none
    // for any other process or when the bundle declares none.
    [[nodiscard]] std::optional<std::string> lightroomVersion(std::int32_t processIdentifier) const;

    // --- Plug-in command channel

    // Opens lightroom://com.plugin.velora/<command>?<items> in the process (the first
    // Lightroom Classic process when none is given), without activating it. False when
    // nothing was sent: no such process, no bundle location, no URL.
    [[nodiscard]] bool sendCommand(std::string_view command,
                                   std::span<const PluginQueryItem> queryItems,
                                   std::optional<std::int32_t> processIdentifier = std::nullopt);

    // An answer URL opened in the application. The preset list it carries replaces
    // developPresets on the main queue; false (and nothing changes) for any URL that is not
    // the answer with the preset list.
    bool handleAnswerURL(std::string_view url);

    // The last preset list the plug-in sent; empty until the first answer.
    [[nodiscard]] Observable<DevelopPresetList>& developPresets() { return developPresets_; }
    [[nodiscard]] const Observable<DevelopPresetList>& developPresets() const {
        return developPresets_;
    }

    // --- Plug-in installer

    // Copies the carried plug-in into the modules folder when it is missing there or the
    // installed copy's version is older than the carried one's (compareVersions), and offers
    // to restart Lightroom when it copied while Lightroom runs. Reports failures itself.
    void installPlugin();

    // Asks every running Lightroom Classic process to quit and reopens each from its own
    // bundle once it has ended.
    void restartLightroom();

    // Restarts still waiting for their process to end.
    [[nodiscard]] std::size_t pendingRestartCount() const { return subscriptions_.size(); }

    [[nodiscard]] const LRPluginLocations& pluginLocations() const { return pluginLocations_; }

    // The running application with this identifier, as the workspace lists it now.
    [[nodiscard]] std::optional<RunningApplication> runningApplication(
        std::int32_t processIdentifier) const;

  private:
    // Whether a new copy was put in place; a failure is due the "Internal Error" alert.
    [[nodiscard]] Result<bool, PluginVersionError> copyPluginIfOutdated();
    void showRestartDialog();
    void showInternalErrorAlert();
    void reopenWhenTerminated(const RunningApplication& application);

    Workspace& workspace_;
    MainQueue& queue_;
    Alerts& alerts_;
    LRPluginLocations pluginLocations_;
    Observable<ProcessIdentifiers> runningProcessIdentifiers_;
    Observable<DevelopPresetList> developPresets_;
    // Termination observations of restartLightroom, until their process has ended.
    std::map<std::uint64_t, Subscription> subscriptions_;
    std::uint64_t nextSubscriptionId_ = 0;
    // Work posted to the main queue checks this before it touches the controller.
    std::shared_ptr<LRController*> self_;
    Subscription applicationsObservation_;
};

}  // namespace velora
