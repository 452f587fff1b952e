// PressAction: presses a checkbox, a button or a menu command. AI Denoise moved out of the
// menus' reach in newer Lightroom versions; there the plug-in runs it.

#include "automation/ax_element_access.hpp"
#include "automation/ax_names.hpp"
#include "automation/lr_action_kinds.hpp"
#include "automation/menu_lookup.hpp"
#include "automation/panel_lookup.hpp"
#include "support/version_order.hpp"

namespace velora {

namespace {

// The first version whose AI Denoise the plug-in runs.
constexpr std::string_view pluginDenoiseVersion = "14.3";

// An unknown version keeps the menu command, which every version has.
bool pluginRunsDenoise(const std::optional<std::string>& version) {
    return version && compareVersions(*version, pluginDenoiseVersion) >= 0;
}

}  // namespace

bool isAIDenoise(const PressActionable& actionable) {
    const auto* item = std::get_if<LRMenuItem>(&actionable);
    return item != nullptr && *item == LRMenuItem::aiDenoise;
}

LRActionResult run(const PressAction& action, ActionJobContext& context,
                   const AXElement& application) {
    auto& accessibility = context.accessibility;
    if (isAIDenoise(action.actionable)) {
        const auto processIdentifier = elementProcessIdentifier(accessibility, application);
        if (!processIdentifier) return fail(LRActionError(processIdentifier.error()));
        const auto* lightroom = context.lightroom(*processIdentifier);
        if (pluginRunsDenoise(lightroom ? lightroom->version : std::nullopt)) {
            constexpr auto command = LRPluginBasicCommand::aiDenoise;
            (void)context.sendCommand(commandPath(command), queryItems(command),
                                      *processIdentifier);
            return {};
        }
    }
    const auto element = std::visit(
        [&](auto control) -> Result<AXElement, AXLookupError> {
            auto found = findElement(accessibility, application, control);
            if (!found) return fail(found.error());
            return found->element;
        },
        action.actionable);
    if (!element) return fail(LRActionError(element.error()));
    const auto pressed = performElementAction(accessibility, *element, axAction::press);
    if (!pressed) return fail(LRActionError(pressed.error()));
    return {};
}

}  // namespace velora
