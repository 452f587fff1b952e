#include "ui/clear_button.hpp"

#include <QPainter>

#include "ui/look.hpp"

namespace velora {

ClearButton::ClearButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName("clearButton");
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setFixedSize(sizeHint());
}

void ClearButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look::grey(look::clearButtonGrey));
    painter.drawEllipse(circle);
    // The cross is cut out of the circle: drawn in the capsule's grey beneath.
    QPen cross(look::grey(look::capsuleGrey), 1.5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(cross);
    const double inset = circle.width() * 0.32;
    const QRectF box = circle.adjusted(inset, inset, -inset, -inset);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

}  // namespace velora
