#pragma once

// Thread-safety: main thread.

#include <QPointer>
#include <chrono>
#include <functional>

namespace velora {

class HUDWindow;

// Announces the engine's on/off state in a panel of its own that lives one second.
class HeadsUpDisplay final {
  public:
    // Runs the work on the main thread once the delay has passed.
    using Scheduler = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

    static constexpr std::chrono::milliseconds lifetime{1000};

    // The default scheduler uses a Qt timer.
    explicit HeadsUpDisplay(Scheduler closeLater = {});

    // Shows a new panel centred on the primary screen's available area; answers it, so a
    // caller may look at it before it closes itself.
    QPointer<HUDWindow> announceEnabledState(bool isEnabled);

  private:
    Scheduler closeLater_;
};

}  // namespace velora
