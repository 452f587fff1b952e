#include "ui/segmented_control.hpp"

#include <QApplication>
#include <QPalette>

#include "ui/segmented_button.hpp"

namespace velora {

SegmentedControl::SegmentedControl(QWidget* parent)
    : BackgroundControl(parent),
      stack_(new QHBoxLayout(this)),
      selectedColor_(QApplication::palette().color(QPalette::Highlight)) {
    setObjectName("segmentedControl");
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
}

SegmentedControl* SegmentedControl::fromTemplate() {
    auto* control = new SegmentedControl;
    control->setBackgroundColor(QColor::fromRgbF(0.25, 0.25, 0.25));
    control->setCornerRadius(7);
    control->internalStackView()->setContentsMargins(2, 2, 2, 2);
    control->internalStackView()->setSpacing(2);
    control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return control;
}

SegmentedButton* SegmentedControl::segment(qsizetype index) const {
    if (index < 0 || index >= stack_->count()) return nullptr;
    return qobject_cast<SegmentedButton*>(stack_->itemAt(static_cast<int>(index))->widget());
}

void SegmentedControl::updateSegments() {
    const QStringList titles = titles_.value_or(QStringList());
    if (stack_->count() >= titles.size()) {
        for (qsizetype i = 0; i < titles.size(); ++i) {
            auto* button = segment(i);
            if (button != nullptr && button->title() != titles[i]) button->setTitle(titles[i]);
        }
        return;
    }
    for (const auto& title : titles) {
        auto* button = SegmentedButton::fromTemplate();
        button->setTitle(title);
        button->setObjectName(QStringLiteral("segment:") + title);
        button->addTarget(this, [this](BackgroundControl* sender) {
            buttonPressed(qobject_cast<SegmentedButton*>(sender));
        });
        stack_->addWidget(button);
    }
}

void SegmentedControl::updateSelectionColors() {
    if (selectedSegment_ >= stack_->count()) return;
    const auto own = backgroundColor();
    for (int i = 0; i < stack_->count(); ++i) {
        auto* view = dynamic_cast<BackgroundColor*>(stack_->itemAt(i)->widget());
        if (view != nullptr)
            view->setBackgroundColor(i == selectedSegment_ ? std::optional(selectedColor_) : own);
    }
}

void SegmentedControl::buttonPressed(SegmentedButton* button) {
    qsizetype position = notFound;
    qsizetype index = 0;
    for (int i = 0; i < stack_->count(); ++i) {
        auto* candidate = qobject_cast<SegmentedButton*>(stack_->itemAt(i)->widget());
        if (candidate == nullptr) continue;
        if (candidate == button) {
            position = index;
            break;
        }
        ++index;
    }
    selectedSegment_ = position;
    sendAction();
}

}  // namespace velora
