#include "lightroom/lr_controller.hpp"

#include <algorithm>

#include "lightroom/answer_url.hpp"
#include "lightroom/command_url.hpp"

namespace velora {

std::vector<std::int32_t> lightroomProcessIdentifiers(
    const std::vector<RunningApplication>& applications) {
    std::vector<std::int32_t> identifiers;
    for (const auto& application : applications) {
        if (application.bundleIdentifier == lightroomBundleIdentifier) {
            identifiers.push_back(application.processIdentifier);
        }
    }
    return identifiers;
}

std::optional<std::filesystem::path> LRPluginLocations::carriedPlugin() const {
    if (!resourceFolder) return std::nullopt;
    return std::filesystem::absolute(*resourceFolder / pluginFolderName);
}

std::filesystem::path defaultModulesFolder(const std::filesystem::path& home) {
    return home / "Library/Application Support/Adobe/Lightroom/Modules";
}

LRController::LRController(Workspace& workspace, MainQueue& queue, Alerts& alerts,
                           LRPluginLocations pluginLocations)
    : workspace_(workspace),
      queue_(queue),
      alerts_(alerts),
      pluginLocations_(std::move(pluginLocations)),
      runningProcessIdentifiers_(lightroomProcessIdentifiers(workspace.runningApplications())),
      self_(std::make_shared<LRController*>(this)) {
    std::weak_ptr<LRController*> weakSelf = self_;
    applicationsObservation_ = workspace_.observeRunningApplications(
        [weakSelf, &queue](const std::vector<RunningApplication>& applications) {
            queue.post([weakSelf, identifiers = lightroomProcessIdentifiers(applications)] {
                if (auto self = weakSelf.lock()) {
                    (*self)->runningProcessIdentifiers_.set(identifiers);
                }
            });
        },
        ObservationStart::withCurrentValue);
}

LRController::~LRController() {
    applicationsObservation_.reset();
    subscriptions_.clear();
}

std::optional<RunningApplication> LRController::runningApplication(
    std::int32_t processIdentifier) const {
    const auto applications = workspace_.runningApplications();
    const auto found =
        std::ranges::find(applications, processIdentifier, &RunningApplication::processIdentifier);
    if (found == applications.end()) return std::nullopt;
    return *found;
}

std::optional<std::string> LRController::lightroomVersion(std::int32_t processIdentifier) const {
    if (std::ranges::find(runningProcessIdentifiers_.value(), processIdentifier) ==
        runningProcessIdentifiers_.value().end()) {
        return std::nullopt;
    }
    const auto application = runningApplication(processIdentifier);
    if (!application || !application->bundlePath) return std::nullopt;
    return workspace_.bundleVersion(*application->bundlePath);
}

bool LRController::sendCommand(std::string_view command,
                               std::span<const PluginQueryItem> queryItems,
                               std::optional<std::int32_t> processIdentifier) {
    if (!processIdentifier) {
        if (runningProcessIdentifiers_.value().empty()) return false;
        processIdentifier = runningProcessIdentifiers_.value().front();
    }
    const auto application = runningApplication(*processIdentifier);
    if (!application || !application->bundlePath) return false;
    return openCommandURL(workspace_, *application->bundlePath, command, queryItems);
}

bool LRController::handleAnswerURL(std::string_view url) {
    auto presets = developPresetsFromAnswer(url);
    if (!presets) return false;
    std::weak_ptr<LRController*> weakSelf = self_;
    queue_.post([weakSelf, presets = std::move(*presets)]() mutable {
        if (auto self = weakSelf.lock()) (*self)->developPresets_.set(std::move(presets));
    });
    return true;
}

}  // namespace velora
