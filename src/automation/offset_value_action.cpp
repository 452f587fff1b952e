// OffsetValueAction: one step of a develop slider, through the plug-in where no slider is
// on screen (the Library module, a selected mask) and through Accessibility otherwise.

#include <algorithm>

#include "automation/action_context.hpp"
#include "automation/ax_element_access.hpp"
#include "automation/ax_names.hpp"
#include "automation/focus_check.hpp"
#include "automation/lr_action.hpp"
#include "automation/menu_lookup.hpp"
#include "automation/panel_lookup.hpp"
#include "automation/slider_step.hpp"
#include "catalogue/slider_lists.hpp"
#include "lightroom/plugin_command_path.hpp"

namespace velora {

namespace {

template <std::size_t count>
bool isIn(const std::array<LRSlider, count>& list, LRSlider slider) {
    return std::ranges::find(list, slider) != list.end();
}

double incrementalTemperatureStep(ActionContext& context) {
    return context.store.sliderStep(LRSlider::incrementalTemperature);
}

// Sends the change to the plug-in, aimed at the process of the application element. Whether
// it could be sent is not looked at: the key was meant for this slider either way.
LRActionResult sendSliderChange(const OffsetValueAction& action, ActionContext& context,
                                const AXElement& application, std::string_view command) {
    const auto items = sliderChangeQueryItems(action, incrementalTemperatureStep(context));
    const auto processIdentifier = elementProcessIdentifier(context.accessibility, application);
    if (!processIdentifier) return fail(LRActionError(processIdentifier.error()));
    (void)context.controller.sendCommand(command, items, *processIdentifier);
    return {};
}

bool takesLibraryRoute(const OffsetValueAction& action, ActionContext& context,
                       const AXElement& application) {
    return context.store.sharedSettings().value().enableBasicDevelopAdjustmentsInLibrary &&
           isIn(basicDevelopSliders, action.actionable) &&
           menuBarHasItem(context.accessibility, application, "Library");
}

// The slider's membership is tested before the menus are searched: most sliders are no
// mask sliders, and the menu walk is the costly part.
bool takesMaskRoute(const OffsetValueAction& action, ActionContext& context,
                    const AXElement& application) {
    if (!context.store.sharedSettings().value().enableBasicDevelopAdjustmentsForMasks ||
        !isIn(maskSliders, action.actionable)) {
        return false;
    }
    const auto masking = findElement(context.accessibility, application, LRMenuItem::toggleMasking);
    return masking && isMenuItemChecked(context.accessibility, masking->element);
}

Result<double, LRActionError> readLimit(const AXAttributeValues& values,
                                        std::string_view attribute) {
    const auto value = values.read<double>(attribute);
    if (!value) return fail(LRActionError(value.error()));
    if (!*value) return fail(LRActionError::missingAttribute(attribute));
    return **value;
}

// Moving a transform slider with constrain crop off would show the photo's blank edges;
// the checkbox is turned on first. A checkbox whose state is unknown is left alone.
LRActionResult constrainCrop(ActionContext& context, const AXElement& application) {
    auto& accessibility = context.accessibility;
    const auto checkbox = findElement(accessibility, application, LRCheckbox::constrainCrop);
    if (!checkbox) return fail(LRActionError(checkbox.error()));
    const auto isOn = readBoolean(accessibility, checkbox->element, axAttribute::value);
    if (!isOn) return fail(LRActionError(isOn.error()));
    if (!*isOn || **isOn) return {};
    const auto pressed = performElementAction(accessibility, checkbox->element, axAction::press);
    if (!pressed) return fail(LRActionError(pressed.error()));
    return {};
}

Result<LRSliderReading, LRActionError> changeThroughAccessibility(const OffsetValueAction& action,
                                                                  ActionContext& context,
                                                                  const AXElement& application) {
    auto& accessibility = context.accessibility;
    const auto found = findElement(accessibility, application, action.actionable);
    if (!found) return fail(LRActionError(found.error()));
    const AXElement& slider = found->element;
    // The value and its limits in one trip, looked at in the order they were always read.
    const auto values = readAttributes(
        accessibility, slider, {axAttribute::value, axAttribute::minValue, axAttribute::maxValue});
    const auto current = readLimit(values, axAttribute::value);
    if (!current) return fail(current.error());
    const auto minimum = readLimit(values, axAttribute::minValue);
    if (!minimum) return fail(minimum.error());
    const auto maximum = readLimit(values, axAttribute::maxValue);
    if (!maximum) return fail(maximum.error());

    const double step = effectiveStep(action, found->location, incrementalTemperatureStep(context));
    const double factor = action.change ? rawValue(*action.change) : 1.0;
    const double delta = sliderDelta(step * factor, roundingQuantum(action.actionable));
    // Worked out before the constrain-crop press, so that a value that cannot be written
    // leaves Lightroom entirely as it was.
    const auto value = movedValue(*current, delta, action.direction, *minimum, *maximum);
    if (!value) return fail(LRActionError::nonFiniteValue(rawValue(action.actionable)));

    if (isIn(transformSliders, action.actionable)) {
        if (auto guarded = constrainCrop(context, application); !guarded)
            return fail(guarded.error());
    }
    const auto written = writeAttribute(accessibility, slider, axAttribute::value, AXValue(*value));
    if (!written) return fail(LRActionError(written.error()));
    return LRSliderReading{*value, *minimum, *maximum, *current};
}

}  // namespace

Result<std::optional<LRSliderReading>, LRActionError> performSliderStep(
    const OffsetValueAction& action, ActionContext& context, const AXElement& application) {
    using Answer = Result<std::optional<LRSliderReading>, LRActionError>;
    const auto sentToPlugin = [](const LRActionResult& sent) -> Answer {
        if (!sent) return fail(sent.error());
        return std::nullopt;
    };
    if (auto focus = checkFocus(context.accessibility, application); !focus)
        return fail(focus.error());
    if (takesLibraryRoute(action, context, application)) {
        return sentToPlugin(
            sendSliderChange(action, context, application, pluginCommandPath::developSetting));
    }
    if (takesMaskRoute(action, context, application)) {
        return sentToPlugin(
            sendSliderChange(action, context, application, pluginCommandPath::maskSlider));
    }
    return changeThroughAccessibility(action, context, application).map([](LRSliderReading read) {
        return std::optional<LRSliderReading>(read);
    });
}

LRActionResult perform(const OffsetValueAction& action, ActionContext& context,
                       const AXElement& application) {
    return performSliderStep(action, context, application).map([](const auto&) {});
}

}  // namespace velora
