#include "ui/main_window.hpp"

#include <QEvent>
#include <QScreen>
#include <cmath>

namespace velora {

MainWindow::MainWindow(Binding<bool> isEnabled, Binding<int> selection, TabArea::TabFactory makeTab,
                       QWidget* parent)
    : QMainWindow(parent),
      view_(new MainView(std::move(isEnabled), std::move(selection), std::move(makeTab))) {
    setObjectName("mainWindow");
    setWindowTitle(tr("Velora"));
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    // The content keeps its width: the window may grow taller, never wider, and is never
    // maximized or made full screen.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedWidth(MainView::contentWidth);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCentralWidget(view_);

    const QScreen* screen = this->screen();
    const QRect frame = initialFrame(screen != nullptr ? screen->availableGeometry() : QRect());
    resize(frame.size());
    move(frame.topLeft());
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto state = windowState();
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
}

QRect MainWindow::initialFrame(const QRect& visibleFrame) {
    const int height = static_cast<int>(std::lround(visibleFrame.height() * 0.8));
    return {visibleFrame.x() + 100, visibleFrame.y() + 50, MainView::contentWidth, height};
}

}  // namespace velora
