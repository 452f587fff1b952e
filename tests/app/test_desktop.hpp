#pragma once

// What the application tests launch on: the simulated desktop over defaults kept in memory,
// offering the plug-in this tree carries for installation into a temporary home.

#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "app/simulated_desktop.hpp"
#include "platform/simulated/memory_user_defaults.hpp"
#include "platform/simulated/simulated_alerts.hpp"

namespace velora {

inline std::unique_ptr<SimulatedAppDesktop> makeTestDesktop(SimulatedAlerts& alerts,
                                                            const QTemporaryDir& home) {
    return std::make_unique<SimulatedAppDesktop>(
        std::make_unique<MemoryUserDefaults>(), alerts,
        LRPluginLocations{defaultModulesFolder(home.path().toStdString()),
                          std::filesystem::path(VELORA_SOURCE_DIR) / "resources"});
}

}  // namespace velora
