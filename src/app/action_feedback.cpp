#include "app/action_feedback.hpp"

#include <QObject>

namespace velora {
namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// A slider step sent to the plug-in (Library module, masks) reports no value back.
QString directionText(const LRAction& action) {
    const auto* step = std::get_if<OffsetValueAction>(&action);
    if (step == nullptr) return {};
    return step->direction == SliderDirection::forward ? QObject::tr("raised")
                                                       : QObject::tr("lowered");
}

}  // namespace

std::optional<HUDChange> hudChange(const LRActionReport& report) {
    if (!report.action) return std::nullopt;
    const QString title = qt(actionTitle(*report.action));
    if (report.failure) return HUDChange{title, qt(plainReason(*report.failure)), true};
    if (report.slider) {
        const auto& step = std::get<OffsetValueAction>(*report.action);
        return HUDChange{title, qt(sliderChangeText(step.actionable, *report.slider)), false};
    }
    return HUDChange{title, directionText(*report.action), false};
}

std::optional<AppStatus::Failure> statusFailure(const LRActionReport& report,
                                                const QDateTime& time) {
    if (!report.failure) return std::nullopt;
    return AppStatus::Failure{report.action ? qt(actionTitle(*report.action)) : QString(),
                              qt(plainReason(*report.failure)), time};
}

}  // namespace velora
