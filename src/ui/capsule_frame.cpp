#include "ui/capsule_frame.hpp"

#include <QPainter>
#include <QPainterPath>

#include "ui/clear_button.hpp"
#include "ui/look.hpp"

namespace velora {

CapsuleFrame::CapsuleFrame(QSize frameSize, QWidget* parent) : QWidget(parent) {
    setFixedSize(frameSize);
}

void CapsuleFrame::setContent(QWidget* content) {
    content_ = content;
    content->setParent(this);
    place();
    if (clearButton_) clearButton_->raise();
}

ClearButton* CapsuleFrame::addClearButton() {
    clearButton_ = new ClearButton(this);
    place();
    clearButton_->raise();
    return clearButton_;
}

void CapsuleFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    const double radius = height() / 2.0;
    capsule.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(capsule, look::grey(look::capsuleGrey));
}

void CapsuleFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void CapsuleFrame::place() {
    if (content_) content_->setGeometry(rect());
    if (clearButton_) {
        const QSize size = clearButton_->sizeHint();
        clearButton_->setGeometry(width() - 4 - size.width(), (height() - size.height()) / 2,
                                  size.width(), size.height());
    }
}

}  // namespace velora
