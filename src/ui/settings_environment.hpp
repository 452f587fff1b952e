#pragma once

// Thread-safety: main thread.

#include <QLocale>
#include <memory>

#include "ui/recorder_services.hpp"

namespace velora {

class ConfigurationStore;
class LRController;

// What the tabs of the settings window work with: the stored records, the recorder's
// services, the user's locale for numbers, and Lightroom for the develop preset list.
struct SettingsEnvironment final {
    ConfigurationStore& store;
    std::shared_ptr<const RecorderServices> recorder;
    LRController& controller;
    QLocale locale = QLocale();
};

}  // namespace velora
