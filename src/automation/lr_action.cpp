#include "automation/lr_action.hpp"

#include "automation/action_context.hpp"
#include "automation/ax_hang_guard.hpp"
#include "automation/ax_read_memo.hpp"
#include "support/overloaded.hpp"

namespace velora {

double rawValue(const SliderChangeFactor& change) {
    return std::visit([](auto factor) { return rawValue(factor); }, change);
}

std::string changeText(const SliderChangeFactor& change) {
    return std::visit([](auto factor) { return changeText(factor); }, change);
}

LRActionError::LRActionError(const AXLookupError& error)
    : value_(std::visit([](const auto& inner) { return Value(inner); }, error)) {}

std::string LRActionError::text() const {
    return std::visit(
        Overloaded{
            [](const MissingAttribute& missing) {
                return "missingAttribute(" + missing.attribute + ")";
            },
            [](Focus focus) {
                return std::string(focus == Focus::unknownFocus ? "unknownFocus" : "unfocused");
            },
            [](AXControlError error) { return std::string(velora::text(error)); },
            [](const AXFailure& failure) { return failure.text(); },
            [](const NonFiniteValue& value) { return "nonFiniteValue(" + value.slider + ")"; },
        },
        value_);
}

namespace {

// Runs `run` with every Accessibility call of it going through the guard: the first one that
// cannot complete ends the action's talk with Lightroom, and whatever the action made of the
// failures that followed (no focus, no menu bar, ...), the key is reported as that failure.
// Above it, the memo of this press's answers spares asking twice.
template <class Run>
auto guarded(ActionContext& context, Run run) {
    AXHangGuard guard(context.accessibility);
    AXReadMemo memo(guard);
    ActionContext ofThisPress{memo, context.eventTap, context.controller, context.store};
    auto result = run(ofThisPress);
    if (guard.hasGivenUp()) {
        return decltype(result)(fail(LRActionError(AXFailure{axError::cannotComplete})));
    }
    return result;
}

}  // namespace

Result<std::optional<LRSliderReading>, LRActionError> performReading(const LRAction& action,
                                                                     ActionContext& context,
                                                                     const AXElement& application) {
    using Answer = Result<std::optional<LRSliderReading>, LRActionError>;
    return guarded(context, [&](ActionContext& ofThisPress) -> Answer {
        if (const auto* step = std::get_if<OffsetValueAction>(&action))
            return performSliderStep(*step, ofThisPress, application);
        return std::visit([&](const auto& kind) { return perform(kind, ofThisPress, application); },
                          action)
            .map([] { return std::optional<LRSliderReading>(); });
    });
}

LRActionResult perform(const LRAction& action, ActionContext& context,
                       const AXElement& application) {
    return performReading(action, context, application).map([](const auto&) {});
}

}  // namespace velora
