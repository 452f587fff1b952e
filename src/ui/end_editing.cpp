#include "ui/end_editing.hpp"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace velora {

void endEditingSoon(QWidget* widget) {
    QPointer<QWidget> window = widget->window();
    QTimer::singleShot(0, window, [window] {
        if (window && window->focusWidget()) window->focusWidget()->clearFocus();
    });
}

}  // namespace velora
