// LRController's plug-in installer and the restart of Lightroom that completes it.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "lightroom/lr_controller.hpp"
#include "lightroom/plugin_version.hpp"
#include "support/version_order.hpp"

namespace velora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view restartMessage = "Restart Adobe Lightroom Classic";
constexpr std::string_view restartInformativeText =
    "To complete the installation of Velora, Adobe Lightroom Classic needs to be closed. "
    "Please click the button below to allow Velora to close Adobe Lightroom Classic, finish "
    "the installation, and then restart Adobe Lightroom Classic.";
constexpr std::string_view restartButton = "Restart";
constexpr std::string_view internalErrorMessage = "Internal Error";
constexpr std::string_view internalErrorInformativeText =
    "Error encountered while setting up internal component.";

Result<void, PluginVersionError> ensureFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::exists(folder, error)) return {};
    if (error) return fail(PluginVersionError(error));
    fs::create_directories(folder, error);
    if (error) return fail(PluginVersionError(error));
    return {};
}

// Removes the installed copy and nothing else: a symbolic link, whether it is the copy
// itself or anything inside it, is removed as a link and never followed.
Result<void, PluginVersionError> removeInstalledCopy(const fs::path& installed) {
    std::error_code error;
    fs::remove_all(installed, error);
    if (error) return fail(PluginVersionError(error));
    return {};
}

// Copies the carried folder's contents, keeping the links the folder itself holds as links.
Result<void, PluginVersionError> copyCarriedPlugin(const fs::path& carried,
                                                   const fs::path& installed) {
    std::error_code error;
    const fs::path source = fs::canonical(carried, error);
    if (error) return fail(PluginVersionError(error));
    if (!fs::is_directory(source, error)) {
        if (!error) error = std::make_error_code(std::errc::not_a_directory);
        return fail(PluginVersionError(error));
    }
    if (!fs::create_directory(installed, error) || error) {
        if (!error) error = std::make_error_code(std::errc::file_exists);
        return fail(PluginVersionError(error));
    }
    fs::copy(source, installed, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
             error);
    if (error) return fail(PluginVersionError(error));
    return {};
}

}  // namespace

void LRController::installPlugin() {
    const auto copied = copyPluginIfOutdated();
    if (!copied) {
        showInternalErrorAlert();
        return;
    }
    if (!*copied || runningProcessIdentifiers_.value().empty()) return;
    showRestartDialog();
}

Result<bool, PluginVersionError> LRController::copyPluginIfOutdated() {
    if (auto made = ensureFolder(pluginLocations_.modulesFolder); !made) return fail(made.error());
    const auto carried = pluginLocations_.carriedPlugin();
    if (!carried) return fail(PluginVersionError(LRControllerError::bundledPluginMissing));
    const fs::path installed = pluginLocations_.installedPlugin();

    std::error_code error;
    const bool installedExists = fs::exists(installed, error);
    if (error) return fail(PluginVersionError(error));
    if (installedExists) {
        const auto installedVersion = pluginVersion(installed);
        if (!installedVersion) return fail(installedVersion.error());
        const auto carriedVersion = pluginVersion(*carried);
        if (!carriedVersion) return fail(carriedVersion.error());
        // Numbers compare as numbers, so an installed 1.9 gives way to a carried 1.10.
        if (compareVersions(*installedVersion, *carriedVersion) >= 0) return false;
        if (auto removed = removeInstalledCopy(installed); !removed) return fail(removed.error());
    }
    if (auto done = copyCarriedPlugin(*carried, installed); !done) return fail(done.error());
    return true;
}

void LRController::showRestartDialog() {
    const AlertRequest request{AlertStyle::critical,
                               std::string(restartMessage),
                               std::string(restartInformativeText),
                               {std::string(restartButton)}};
    if (alerts_.runModal(request) == 0) restartLightroom();
}

void LRController::showInternalErrorAlert() {
    const AlertRequest request{AlertStyle::warning,
                               std::string(internalErrorMessage),
                               std::string(internalErrorInformativeText),
                               {}};
    (void)alerts_.runModal(request);
}

void LRController::restartLightroom() {
    const auto lightroomProcesses = runningProcessIdentifiers_.value();
    for (const auto& application : workspace_.runningApplications()) {
        if (std::ranges::find(lightroomProcesses, application.processIdentifier) ==
            lightroomProcesses.end()) {
            continue;
        }
        if (!application.bundlePath) continue;
        reopenWhenTerminated(application);
    }
}

void LRController::reopenWhenTerminated(const RunningApplication& application) {
    OpenOptions options;
    options.activates = false;
    options.hides = application.hidden;
    const auto processIdentifier = application.processIdentifier;
    const auto id = nextSubscriptionId_++;
    std::weak_ptr<LRController*> weakSelf = self_;
    // Observed before the quit request, so that a process that ends at once is not missed.
    subscriptions_.emplace(
        id, workspace_.observeTerminations([weakSelf, &queue = queue_, id, processIdentifier,
                                            path = *application.bundlePath,
                                            options](const RunningApplication& ended) {
            if (ended.processIdentifier != processIdentifier) return;
            queue.post([weakSelf, id, path, options] {
                auto self = weakSelf.lock();
                if (!self) return;
                auto& subscriptions = (*self)->subscriptions_;
                const auto observation = subscriptions.find(id);
                if (observation == subscriptions.end()) return;
                (*self)->workspace_.openApplication(path, options);
                subscriptions.erase(observation);
            });
        }));
    (void)workspace_.terminate(processIdentifier);
}

}  // namespace velora
