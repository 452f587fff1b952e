#include "catalogue/plugin_basic_command.hpp"

#include <array>
#include <optional>

#include "catalogue/static_list.hpp"

namespace velora {
namespace {

struct QueryItemRow final {
    std::string_view name;
    std::optional<std::string_view> value;
};

struct CommandRow final {
    LRPluginBasicCommand command;
    std::string_view rawValue;
    std::string_view title;
    std::string_view commandPath;
    StaticList<QueryItemRow, 2> queryItems;
};

// The plug-in tells "asshot" (a name without value) from "asshot=" (an empty value), so
// items without value say so with std::nullopt. Ratios are texts: 8.5 is written with a
// period, and 16x9 is landscape while the others put the smaller number first.
// clang-format off
constexpr std::array<CommandRow, 22> rows{{
    {LRPluginBasicCommand::aspectRatio1x1, "aspectRatio1x1", "Aspect Ratio: 1x1", "aspectRatio", {{"w", "1"}, {"h", "1"}}},
    {LRPluginBasicCommand::aspectRatio2x3, "aspectRatio2x3", "Aspect Ratio: 2x3", "aspectRatio", {{"w", "2"}, {"h", "3"}}},
    {LRPluginBasicCommand::aspectRatio3x4, "aspectRatio3x4", "Aspect Ratio: 3x4", "aspectRatio", {{"w", "3"}, {"h", "4"}}},
    {LRPluginBasicCommand::aspectRatio4x5, "aspectRatio4x5", "Aspect Ratio: 4x5", "aspectRatio", {{"w", "4"}, {"h", "5"}}},
    {LRPluginBasicCommand::aspectRatio5x7, "aspectRatio5x7", "Aspect Ratio: 5x7", "aspectRatio", {{"w", "5"}, {"h", "7"}}},
    {LRPluginBasicCommand::aspectRatio8_5x11, "aspectRatio8_5x11", "Aspect Ratio: 8.5x11", "aspectRatio", {{"w", "8.5"}, {"h", "11"}}},
    {LRPluginBasicCommand::aspectRatio16x9, "aspectRatio16x9", "Aspect Ratio: 16x9", "aspectRatio", {{"w", "16"}, {"h", "9"}}},
    {LRPluginBasicCommand::aspectRatioAsShot, "aspectRatioAsShot", "Aspect Ratio: As Shot", "aspectRatio", {{"asshot", std::nullopt}}},
    {LRPluginBasicCommand::transformUprightAuto, "transformUprightAuto", "Transform Upright Auto", "transform", {{"uprightAuto", std::nullopt}}},
    {LRPluginBasicCommand::transformUprightGuided, "transformUprightGuided", "Transform Upright Guided", "transform", {{"uprightGuided", std::nullopt}}},
    {LRPluginBasicCommand::transformUprightFull, "transformUprightFull", "Transform Upright Full", "transform", {{"uprightFull", std::nullopt}}},
    {LRPluginBasicCommand::transformUprightLevel, "transformUprightLevel", "Transform Upright Level", "transform", {{"uprightLevel", std::nullopt}}},
    {LRPluginBasicCommand::transformUprightOff, "transformUprightOff", "Transform Upright Off", "transform", {{"uprightOff", std::nullopt}}},
    {LRPluginBasicCommand::transformUprightVertical, "transformUprightVertical", "Transform Upright Vertical", "transform", {{"uprightVertical", std::nullopt}}},
    {LRPluginBasicCommand::removeRemove, "removeRemove", "Select Remove Tool: Remove (v14.1+)", "remove", {{"remove", std::nullopt}}},
    {LRPluginBasicCommand::removeHeal, "removeHeal", "Select Remove Tool: Heal (v14.1+)", "remove", {{"heal", std::nullopt}}},
    {LRPluginBasicCommand::removeClone, "removeClone", "Select Remove Tool: Clone (v14.1+)", "remove", {{"clone", std::nullopt}}},
    {LRPluginBasicCommand::removeDetectObjects, "removeDetectObjects", "Detect Objects (Disable/Enable) (v14.1+)", "remove", {{"detectObjects", std::nullopt}}},
    {LRPluginBasicCommand::removeUseAI, "removeUseAI", "Use Generative AI (Disable/Enable) (v14.1+)", "remove", {{"useAI", std::nullopt}}},
    {LRPluginBasicCommand::removeAINextVariation, "removeAINextVariation", "Generative AI: Next Variation (v14.1+)", "remove", {{"aiNextVariation", std::nullopt}}},
    {LRPluginBasicCommand::removeAIPreviousVariation, "removeAIPreviousVariation", "Generative AI: Previous Variation (v14.1+)", "remove", {{"aiPreviousVariation", std::nullopt}}},
    {LRPluginBasicCommand::aiDenoise, "aiDenoise", "AI Denoise", "edit", {{"aiDenoise", std::nullopt}}},
}};
// clang-format on

constexpr bool rowsInDeclarationOrder() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (caseIndex(rows[i].command) != i) return false;
    }
    return rows.size() == allCases<LRPluginBasicCommand>().size();
}
static_assert(rowsInDeclarationOrder());

const CommandRow& row(LRPluginBasicCommand command) {
    return rows[caseIndex(command)];
}

}  // namespace

std::string_view rawValue(LRPluginBasicCommand command) {
    return row(command).rawValue;
}

std::string_view title(LRPluginBasicCommand command) {
    return row(command).title;
}

std::string_view commandPath(LRPluginBasicCommand command) {
    return row(command).commandPath;
}

std::vector<PluginQueryItem> queryItems(LRPluginBasicCommand command) {
    std::vector<PluginQueryItem> items;
    for (const QueryItemRow& item : row(command).queryItems.span()) {
        std::optional<std::string> value;
        if (item.value) value = std::string(*item.value);
        items.push_back(PluginQueryItem{std::string(item.name), std::move(value)});
    }
    return items;
}

}  // namespace velora
