#include "engine/lr_action_report.hpp"

#include <cmath>
#include <cstdio>

#include "automation/slider_step.hpp"
#include "support/overloaded.hpp"

namespace velora {
namespace {

std::string titleOf(const auto& actionable) {
    return std::visit([](auto kind) { return std::string(title(kind)); }, actionable);
}

std::string reason(const AXFailure& failure) {
    switch (failure.code) {
        case axError::cannotComplete:
            return "Lightroom is not responding";
        case axError::apiDisabled:
            return "no accessibility access: open System Settings";
        case axError::invalidUIElement:
            return "Lightroom's window went away";
        default:
            return "Lightroom did not take the change";
    }
}

std::string reason(const LRActionError& error) {
    return std::visit(
        Overloaded{
            [](const LRActionError::MissingAttribute&) -> std::string {
                return "Lightroom did not give the slider's value";
            },
            [](LRActionError::Focus) -> std::string {
                return "the keyboard focus is in a text field";
            },
            [](AXControlError) -> std::string { return "not found: is the Develop module open?"; },
            [](const AXFailure& failure) { return reason(failure); },
            [](const LRActionError::NonFiniteValue&) -> std::string {
                return "the step is too large";
            },
        },
        error.value());
}

std::string reason(LREngineError error) {
    switch (error) {
        case LREngineError::setupFailed:
            return "keys cannot be watched: open System Settings";
        case LREngineError::unauthorizedAccessibilityPermissions:
            return "no input-monitoring access: open System Settings";
        case LREngineError::noLightroomProcessRunning:
            return "Lightroom Classic is not running";
    }
    return {};
}

std::string reason(LRBacklogFull) {
    return "Lightroom is not keeping up";
}

}  // namespace

std::string actionTitle(const LRAction& action) {
    return std::visit(
        Overloaded{
            [](const OffsetValueAction& step) { return std::string(title(step.actionable)); },
            [](const PressAction& press) { return titleOf(press.actionable); },
            [](const KeyAction& key) { return std::string(title(key.actionable)); },
            [](const PluginCommandAction& command) { return titleOf(command.actionable); },
        },
        action);
}

std::string sliderValueText(LRSlider slider, const LRSliderReading& reading) {
    // Temperature moves in fiftieths but reads in whole kelvins (or whole tint-like units on
    // a scale that goes below zero).
    const double quantum = slider == LRSlider::temperature ? 1 : roundingQuantum(slider);
    const int decimals =
        quantum >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(quantum) - 1e-9));
    const bool signedScale = reading.minimum < 0;
    // Rounded first, so that -0.001 shows as 0.00 and not as -0.00.
    const double scale = std::pow(10.0, decimals);
    double value = std::round(reading.value * scale) / scale;
    if (value == 0) value = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, signedScale && value > 0 ? "%+.*f" : "%.*f", decimals,
                  value);
    return buffer;
}

std::string plainReason(const LRActionReport::Failure& failure) {
    return std::visit([](const auto& error) { return reason(error); }, failure);
}

}  // namespace velora
