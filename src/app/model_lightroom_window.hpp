#pragma once

// Thread-safety: main thread.
//
// The model Lightroom Classic on screen (simulated desktop only): its develop sliders with
// their values and limits, its checkboxes, and the last menu command, key or command URL
// that reached it, followed live so a person can watch a scenario play.

#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <cstddef>
#include <map>
#include <optional>

#include "lightroom/lr_controller.hpp"
#include "platform/simulated/simulated_accessibility.hpp"
#include "platform/simulated/simulated_event_tap.hpp"
#include "platform/simulated/simulated_workspace.hpp"

namespace velora {

class ModelLightroomWindow final : public QWidget {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds refreshInterval{150};

    // All must outlive the window.
    ModelLightroomWindow(SimulatedAccessibility& accessibility, SimulatedEventTap& eventTap,
                         SimulatedWorkspace& workspace, LRController& controller,
                         QWidget* parent = nullptr);

    // Reads the model again (the timer does this on its own).
    void refresh();

    // The text of the "last reached Lightroom" line and a slider's shown value, for tests.
    [[nodiscard]] QString lastArrival() const { return lastArrival_->text(); }
    [[nodiscard]] std::optional<QString> shownValue(const QString& slider) const;

  private:
    [[nodiscard]] std::optional<std::int32_t> modelProcess() const;
    void refreshControls(std::int32_t processIdentifier);
    void refreshArrivals(std::int32_t processIdentifier);
    QTreeWidgetItem* rowFor(const QString& id, const QString& title, QTreeWidgetItem* group);

    SimulatedAccessibility& accessibility_;
    SimulatedEventTap& eventTap_;
    SimulatedWorkspace& workspace_;
    LRController& controller_;
    QLabel* process_;
    QLabel* lastArrival_;
    QTreeWidget* controls_;
    QTreeWidgetItem* sliders_;
    QTreeWidgetItem* checkboxes_;
    std::map<QString, QTreeWidgetItem*> rows_;
    std::size_t seenChanges_ = 0;
    std::size_t seenKeys_ = 0;
    std::size_t seenURLs_ = 0;
    QTimer timer_;
};

}  // namespace velora
