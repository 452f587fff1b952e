#include "app/simulated_desktop.hpp"

#include <cstdlib>

#include "engine/ax_perms.hpp"
#include "platform/simulated/accessibility_model.hpp"

namespace velora {

SimulatedAppDesktop::SimulatedAppDesktop(std::unique_ptr<UserDefaults> userDefaults, Alerts& alerts,
                                         LRPluginLocations pluginLocations)
    : log(AXPerms::logCategory),
      userDefaults_(std::move(userDefaults)),
      alerts_(alerts),
      pluginLocations_(std::move(pluginLocations)) {}

void SimulatedAppDesktop::apply(const Scenario& scenario) {
    const auto& system = scenario.system;
    workspace.setOperatingSystemMajorVersion(system.operatingSystemMajorVersion);
    inputAccess.setAccess(system.inputMonitoring);
    inputAccess.setAnswerToRequest(system.promptAnswer);
    eventTap.setCreationFails(system.tapCreationFails);
    inputAccess.setSecureInput(system.secureInput);
    for (const auto& process : scenario.processes) {
        if (process.model) {
            // The scenario's loader checked the model file already.
            if (auto model = loadAXModelFile(*process.model))
                accessibility.loadApplication(process.processIdentifier, *model);
        }
        (void)workspace.launch(SimulatedApplication{
            process.processIdentifier, process.bundleIdentifier, process.localizedName,
            process.bundlePath, process.bundleVersion, false});
    }
    for (const auto& [key, text] : scenario.configuration.storedRecords)
        userDefaults_->set(key, PropertyData(text.begin(), text.end()));
}

AppPorts SimulatedAppDesktop::ports() {
    return AppPorts{
        *userDefaults_, workspace,     accessibility,    eventTap, inputAccess,  log, alerts_,
        keyboardLayout, systemHotKeys, pluginLocations_, updater,  crashReporter};
}

std::filesystem::path simulatedHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (dataHome != nullptr && *dataHome != '\0' && std::filesystem::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : "/tmp") / ".local/share";
    }
    return base / "velora/simulated-home";
}

std::filesystem::path resourceFolder() {
    if (const char* folder = std::getenv("VELORA_RESOURCES"); folder != nullptr && *folder != '\0')
        return folder;
    return VELORA_RESOURCES_DIR;
}

}  // namespace velora
