#pragma once

// Thread-safety: main thread.
//
// Plays a scenario's steps on the application's simulated desktop, one every interval, so the
// engine can be watched at work from the settings window: every step kind plays as
// velora-cli simulate plays it (both go through ScenarioRunner), and each key's verdict is
// printed. Shift+Escape flips the window's switch and shows the heads-up panel.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <future>
#include <optional>
#include <ostream>

#include "simulator/scenario.hpp"
#include "simulator/scenario_runner.hpp"

namespace velora {

class ScenarioPlayer final : public QObject {
    Q_OBJECT
  public:
    // The scenario, the runner and the output must outlive the player; `core` is handed to
    // the runner.
    ScenarioPlayer(const Scenario& scenario, ScenarioRunner& runner, ScenarioCoreHandles core,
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
    ScenarioRunner& runner_;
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
