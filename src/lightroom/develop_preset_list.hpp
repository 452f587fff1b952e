#pragma once

// Thread-safety: a plain value; copied freely between threads.

#include <map>
#include <set>
#include <string>

namespace velora {

// Lightroom's develop presets as the plug-in reported them: folder name -> preset names.
using DevelopPresetList = std::map<std::string, std::set<std::string>>;

}  // namespace velora
