#include "ui/background_control.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace velora {

BackgroundControl::BackgroundControl(QWidget* parent) : QWidget(parent) {}

std::optional<QColor> BackgroundControl::backgroundColor() const {
    return layerBacked_ ? layerColor_ : std::nullopt;
}

void BackgroundControl::setBackgroundColor(std::optional<QColor> color) {
    layerBacked_ = true;
    layerColor_ = color;
    update();
}

double BackgroundControl::cornerRadius() const {
    return layerBacked_ ? layerCornerRadius_ : 0;
}

void BackgroundControl::setCornerRadius(double radius) {
    layerBacked_ = true;
    layerCornerRadius_ = radius;
    updateClip();
    update();
}

void BackgroundControl::addTarget(QObject* target, Action action) {
    target_ = target;
    action_ = std::move(action);
}

void BackgroundControl::resetTargetAction() {
    target_ = nullptr;
    action_ = nullptr;
}

void BackgroundControl::sendAction() {
    if (target_ && action_) {
        auto action = action_;  // the action may replace itself
        action(this);
    }
}

void BackgroundControl::paintEvent(QPaintEvent*) {
    if (!layerBacked_ || !layerColor_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), layerCornerRadius_, layerCornerRadius_);
    painter.fillPath(shape, *layerColor_);
}

void BackgroundControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateClip();
}

void BackgroundControl::updateClip() {
    if (!layerBacked_ || layerCornerRadius_ <= 0) {
        clearMask();
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), layerCornerRadius_, layerCornerRadius_);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

}  // namespace velora
