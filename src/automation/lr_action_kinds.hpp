#pragma once

// Thread-safety: any thread, over the captured context of one key (see action_context.hpp).
//
// Each kind of action once its focus check has passed. Internal to automation/: callers
// go through lr_action.hpp, which adds the focus check and the hang guard.

#include <span>

#include "automation/action_context.hpp"
#include "automation/lr_action.hpp"

namespace velora {

// Whether the control is the AI Denoise menu command (which the plug-in runs from 14.3 on).
[[nodiscard]] bool isAIDenoise(const PressActionable& actionable);

// One or more steps of one slider, as one change (see performSliderStepsAfterFocus).
[[nodiscard]] LRActionReading stepSlider(std::span<const OffsetValueAction> steps,
                                         ActionJobContext& context, const AXElement& application);
[[nodiscard]] LRActionResult run(const PressAction& action, ActionJobContext& context,
                                 const AXElement& application);
[[nodiscard]] LRActionResult run(const KeyAction& action, ActionJobContext& context,
                                 const AXElement& application);
[[nodiscard]] LRActionResult run(const PluginCommandAction& action, ActionJobContext& context,
                                 const AXElement& application);

}  // namespace velora
