#include "ui/hud_view.hpp"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velora {
namespace {

QLabel* makeLine(const QString& text, bool bold, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(18);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

constexpr int textWidth = 176;  // inside the plate's round ends

void showChangeLines(QLabel& title, QLabel& detail, const QString& titleText,
                     const QString& detailText, bool failed) {
    title.setText(title.fontMetrics().elidedText(titleText, Qt::ElideRight, textWidth));
    QFont font = detail.font();
    font.setPixelSize(failed ? 13 : 18);
    font.setBold(!failed);
    detail.setFont(font);
    detail.setWordWrap(failed);
    QPalette palette = detail.palette();
    palette.setColor(QPalette::WindowText, failed ? QColor(255, 190, 90) : QColor(Qt::white));
    detail.setPalette(palette);
    detail.setText(detailText);
    detail.setVisible(!detailText.isEmpty());
}

}  // namespace

HUDView::HUDView(const Builder& builder, QWidget* parent) : QWidget(parent) {
    setFixedSize(panelSize);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette dark = palette();
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    setPalette(dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(builder(), 0, Qt::AlignCenter);
}

void HUDView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    // The radius is capped at half the height, so the short sides are fully round.
    const double radius = std::min(cornerRadius, height() / 2.0);
    plate.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(plate, QColor::fromRgbF(plateGrey, plateGrey, plateGrey));
}

QWidget* makeAnnouncementContent(bool isEnabled) {
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);
    lines->addWidget(makeLine(QObject::tr("Velora"), false, "hudTitle"));
    lines->addWidget(makeLine(isEnabled ? QObject::tr("Activated") : QObject::tr("Deactivated"),
                              true, "hudState"));
    return content;
}

QWidget* makeChangeContent(const QString& title, const QString& detail, bool failed) {
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setFixedWidth(textWidth);
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);
    auto* titleLine = makeLine({}, false, "hudChangeTitle");
    auto* detailLine = makeLine({}, true, "hudChangeDetail");
    lines->addWidget(titleLine);
    lines->addWidget(detailLine);
    showChangeLines(*titleLine, *detailLine, title, detail, failed);
    return content;
}

void updateChangeContent(QWidget& panel, const QString& title, const QString& detail, bool failed) {
    auto* titleLine = panel.findChild<QLabel*>("hudChangeTitle");
    auto* detailLine = panel.findChild<QLabel*>("hudChangeDetail");
    if (titleLine && detailLine) showChangeLines(*titleLine, *detailLine, title, detail, failed);
}

}  // namespace velora
