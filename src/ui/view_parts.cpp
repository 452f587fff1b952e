#include "ui/view_parts.hpp"

#include <QVBoxLayout>

#include "ui/look.hpp"

namespace velora {

QLabel* makeRowTitle(const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName("rowTitle");
    label->setFont(look::systemFont(12));
    return label;
}

QLabel* makeHeadline(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(look::headlineFont());
    return label;
}

QLabel* makeColumnLabel(const QString& text, int width, int height) {
    auto* label = makeHeadline(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(width);
    if (height >= 0) label->setFixedHeight(height);
    return label;
}

QWidget* padTop(QWidget* row, int top) {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, top, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(row);
    return holderOf(layout, row->objectName() + ":padded");
}

QWidget* holderOf(QLayout* layout, const QString& name) {
    auto* holder = new QWidget;
    if (!name.isEmpty()) holder->setObjectName(name);
    holder->setLayout(layout);
    return holder;
}

QWidget* makeShortcutHeader(const QString& title) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeHeadline(title));
    row->addStretch(1);
    row->addSpacing(10);
    row->addWidget(makeColumnLabel(QObject::tr("Shortcut"), 100));
    return holderOf(row, "header");
}

}  // namespace velora
