#include "ui/preset_folders.hpp"

#include <algorithm>

namespace velora {
namespace {

// Compares code points, not UTF-16 units, after canonical composition (NFC).
bool scalarLess(const QString& a, const QString& b) {
    const auto left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const auto right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

}  // namespace

std::vector<PresetFolder> sortedPresetFolders(const DevelopPresetList& list) {
    std::vector<PresetFolder> folders;
    folders.reserve(list.size());
    for (const auto& [folder, names] : list) {
        PresetFolder entry{QString::fromStdString(folder), {}};
        for (const auto& name : names) entry.presets.append(QString::fromStdString(name));
        std::sort(entry.presets.begin(), entry.presets.end(), scalarLess);
        folders.push_back(std::move(entry));
    }
    std::sort(folders.begin(), folders.end(), [](const PresetFolder& a, const PresetFolder& b) {
        return scalarLess(a.folderName, b.folderName);
    });
    return folders;
}

bool containsPreset(const std::vector<PresetFolder>& folders, const Preset& preset) {
    const QString folderName = QString::fromStdString(preset.folderName);
    const QString name = QString::fromStdString(preset.name);
    return std::any_of(folders.begin(), folders.end(), [&](const PresetFolder& folder) {
        return folder.folderName == folderName && folder.presets.contains(name);
    });
}

}  // namespace velora
