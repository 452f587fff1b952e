#pragma once

// Thread-safety: main thread.
//
// Plays a scenario's key steps into the simulated event tap, one every interval, so the
// engine can be watched at work from the settings window: each verdict is printed, and
// Shift+Escape flips the window's switch and shows the heads-up panel. Steps other than keys
// and the engine switch are skipped with a note.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <future>
#include <optional>
#include <ostream>

#include "simulator/scenario.hpp"
#include "platform/simulated/simulated_event_tap.hpp"
#include "support/observable.hpp"

namespace velora {

class ScenarioPlayer final : public QObject {
    Q_OBJECT
  public:
    // The scenario, the tap, the flag and the output must outlive the player.
    ScenarioPlayer(const Scenario& scenario, SimulatedEventTap& tap, Observable<bool>& isEnabled,
                   std::ostream& output, std::chrono::milliseconds interval);

    void start();
    [[nodiscard]] bool isFinished() const { return finished_; }

  signals:
    void finished();

  private:
    void playNext();
    void send(const KeyStep& key, bool keyDown);
    void awaitVerdict();

    const Scenario& scenario_;
    SimulatedEventTap& tap_;
    Observable<bool>& isEnabled_;
    std::ostream& output_;
    std::chrono::milliseconds interval_;
    std::size_t next_ = 0;
    // The key up still to send after a key press's key down.
    std::optional<KeyStep> pendingKeyUp_;
    std::future<TapVerdict> verdict_;
    QTimer poll_;
    bool finished_ = false;
};

}  // namespace velora
