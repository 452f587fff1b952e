#include "automation/lr_action.hpp"

namespace velora {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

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

LRActionResult perform(const LRAction& action, ActionContext& context,
                       const AXElement& application) {
    return std::visit([&](const auto& kind) { return perform(kind, context, application); },
                      action);
}

}  // namespace velora
