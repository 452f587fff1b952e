#pragma once

// Thread-safety: pure functions.

#include <QString>
#include <QStringList>
#include <vector>

#include "catalogue/develop_preset.hpp"
#include "lightroom/develop_preset_list.hpp"

namespace velora {

// One folder of develop presets as the Presets tab lists it.
struct PresetFolder final {
    QString folderName;
    QStringList presets;
    bool operator==(const PresetFolder&) const = default;
};

// The folders sorted by name and each folder's presets sorted, both by Unicode scalar values
// after canonical composition (NFC): case-sensitive ("Z" before "a"), not by locale.
[[nodiscard]] std::vector<PresetFolder> sortedPresetFolders(const DevelopPresetList& list);

// Whether some folder of that name lists the preset.
[[nodiscard]] bool containsPreset(const std::vector<PresetFolder>& folders, const Preset& preset);

}  // namespace velora
