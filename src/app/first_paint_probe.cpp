#include "app/first_paint_probe.hpp"

#include <QEvent>
#include <QFile>
#include <QTimer>

namespace velora {

FirstPaintProbe::FirstPaintProbe(const QElapsedTimer& clock, QWidget* widget, Painted painted)
    : QObject(widget), clock_(clock), widget_(widget), painted_(std::move(painted)) {
    widget->installEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && event->type() == QEvent::Paint && painted_) {
        const qint64 elapsed = clock_.elapsed();
        auto painted = std::exchange(painted_, nullptr);
        // Reported once the paint itself is done.
        QTimer::singleShot(0, this, [painted, elapsed] { painted(elapsed); });
    }
    return false;
}

MemoryUse currentMemoryUse() {
    MemoryUse use;
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return use;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const auto value = [&] { return line.mid(6).trimmed().split(' ').front().toLong(); };
        if (line.startsWith("VmRSS:")) use.residentKiB = value();
        if (line.startsWith("VmHWM:")) use.peakResidentKiB = value();
    }
    return use;
}

}  // namespace velora
