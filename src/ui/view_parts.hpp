#pragma once

// Thread-safety: main thread.
//
// Small pieces the tabs are built from.

#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace velora {

// A control's title in a row: the system font at 12 px.
[[nodiscard]] QLabel* makeRowTitle(const QString& text);

// A label in the headline font.
[[nodiscard]] QLabel* makeHeadline(const QString& text);

// A column header over controls `width` wide, its text centred over them.
[[nodiscard]] QLabel* makeColumnLabel(const QString& text, int width, int height = -1);

// `row` with `top` px of padding above it.
[[nodiscard]] QWidget* padTop(QWidget* row, int top);

// A widget holding `layout`, named `name`.
[[nodiscard]] QWidget* holderOf(QLayout* layout, const QString& name = {});

// The header over a column of recorders: the title, a flexible space, then "Shortcut" in a
// 100 px frame with 10 px of padding before it.
[[nodiscard]] QWidget* makeShortcutHeader(const QString& title);

}  // namespace velora
