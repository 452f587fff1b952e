#include "ui/box_frame.hpp"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/look.hpp"

namespace velora {

BoxFrame::BoxFrame(int spacing, QWidget* parent) : QWidget(parent), stack_(new QVBoxLayout(this)) {
    setObjectName("box");
    stack_->setContentsMargins(25, 20, 25, 20);
    stack_->setSpacing(spacing);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void BoxFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(plate, look::grey(look::boxGrey));
}

void BoxFrame::mousePressEvent(QMouseEvent* event) {
    emit backgroundClicked();
    QWidget::mousePressEvent(event);
}

QWidget* makeDivider(int padding) {
    auto* holder = new QWidget;
    holder->setObjectName("divider");
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, padding, 0, padding);
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, look::grey(0.3));
    line->setPalette(palette);
    layout->addWidget(line);
    return holder;
}

}  // namespace velora
