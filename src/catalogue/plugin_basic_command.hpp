#pragma once

// Thread-safety: constant catalogue data; any thread.

#include <string_view>
#include <vector>

#include "catalogue/actionable.hpp"
#include "catalogue/enum_cases.hpp"
#include "catalogue/plugin_query_item.hpp"
#include "catalogue/shortcut_configuration.hpp"

namespace velora {

// The fixed commands performed by the companion plug-in, in declaration order. The raw
// value of every case is its name.
enum class LRPluginBasicCommand {
    aspectRatio1x1,
    aspectRatio2x3,
    aspectRatio3x4,
    aspectRatio4x5,
    aspectRatio5x7,
    aspectRatio8_5x11,
    aspectRatio16x9,
    aspectRatioAsShot,
    transformUprightAuto,
    transformUprightGuided,
    transformUprightFull,
    transformUprightLevel,
    transformUprightOff,
    transformUprightVertical,
    removeRemove,
    removeHeal,
    removeClone,
    removeDetectObjects,
    removeUseAI,
    removeAINextVariation,
    removeAIPreviousVariation,
    aiDenoise
};

template <>
struct EnumCases<LRPluginBasicCommand> {
    static constexpr auto all = sequentialCases<LRPluginBasicCommand, 22>();
};

[[nodiscard]] std::string_view rawValue(LRPluginBasicCommand command);
[[nodiscard]] std::string_view title(LRPluginBasicCommand command);
// The path of the command URL: "aspectRatio", "transform", "remove" or "edit".
[[nodiscard]] std::string_view commandPath(LRPluginBasicCommand command);
// The query items of the command URL, in order.
[[nodiscard]] std::vector<PluginQueryItem> queryItems(LRPluginBasicCommand command);

template <>
struct ActionableTraits<LRPluginBasicCommand> {
    using Configuration = LRShortcutConfiguration;
    static constexpr std::string_view kindName = "LRPluginBasicCommand";
    static constexpr std::string_view storageKeyPrefix = "Plugin Basic Command - ";
};

}  // namespace velora
