#pragma once

// Thread-safety: main thread.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace velora {

// Tells once when a widget has been painted for the first time, with the milliseconds
// since the probe's clock started (at the top of main).
class FirstPaintProbe final : public QObject {
    Q_OBJECT
  public:
    using Painted = std::function<void(qint64 elapsedMs)>;
    FirstPaintProbe(const QElapsedTimer& clock, QWidget* widget, Painted painted);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const QElapsedTimer& clock_;
    QPointer<QWidget> widget_;
    Painted painted_;
};

// The resident and peak resident memory of this process in KiB (VmRSS, VmHWM); 0 when the
// system does not say.
struct MemoryUse final {
    long residentKiB = 0;
    long peakResidentKiB = 0;
};
[[nodiscard]] MemoryUse currentMemoryUse();

}  // namespace velora
