#include "ui/heads_up_display.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "ui/hud_view.hpp"
#include "ui/hud_window.hpp"

namespace velora {
namespace {

QRect availableArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

HeadsUpDisplay::HeadsUpDisplay(Scheduler closeLater) : closeLater_(std::move(closeLater)) {
    if (!closeLater_) {
        closeLater_ = [](std::chrono::milliseconds delay, std::function<void()> work) {
            QTimer::singleShot(delay, std::move(work));
        };
    }
}

QPointer<HUDWindow> HeadsUpDisplay::announceEnabledState(bool isEnabled) {
    auto* window =
        new HUDWindow(new HUDView([isEnabled] { return makeAnnouncementContent(isEnabled); }));
    // Centred in the available area (QRect::center rounds down by one on even sizes).
    const QRect area = availableArea();
    window->move(area.x() + (area.width() - HUDView::panelSize.width()) / 2,
                 area.y() + (area.height() - HUDView::panelSize.height()) / 2);
    window->show();

    // Nothing else keeps the panel: the scheduled close ends it (WA_DeleteOnClose frees it).
    QPointer<HUDWindow> panel(window);
    closeLater_(lifetime, [panel] {
        if (panel) panel->close();
    });
    return panel;
}

}  // namespace velora
