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

#include "catalogue/slider.hpp"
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

    // The whole text of the "last reached Lightroom" line (shown elided in the middle when
    // it is too long), the count of what reached it, a slider's row title and shown value.
    [[nodiscard]] QString lastArrival() const { return lastArrivalText_; }
    [[nodiscard]] QString arrivalCounts() const { return counts_->text(); }
    [[nodiscard]] std::optional<QString> shownValue(const QString& slider) const;
    [[nodiscard]] std::optional<QString> rowTitle(const QString& slider) const;

    // The row title of a slider: its own title where no other slider has it, else with the
    // section it stands in ("HSL Hue: Red", "Grain: Amount").
    [[nodiscard]] static QString sliderRowTitle(LRSlider slider);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    [[nodiscard]] std::optional<std::int32_t> modelProcess() const;
    void refreshControls(std::int32_t processIdentifier);
    void refreshArrivals(std::int32_t processIdentifier);
    QTreeWidgetItem* rowFor(const QString& id, const QString& title, QTreeWidgetItem* group);
    void setLastArrival(const QString& text);
    void showLastArrival();

    SimulatedAccessibility& accessibility_;
    SimulatedEventTap& eventTap_;
    SimulatedWorkspace& workspace_;
    LRController& controller_;
    QLabel* process_;
    QLabel* lastArrival_;
    QLabel* counts_;
    QString lastArrivalText_;
    QTreeWidget* controls_;
    QTreeWidgetItem* sliders_;
    QTreeWidgetItem* checkboxes_;
    std::map<QString, QTreeWidgetItem*> rows_;
    std::size_t seenChanges_ = 0;
    std::size_t seenKeys_ = 0;
    std::size_t seenURLs_ = 0;
    std::size_t writes_ = 0;
    std::size_t presses_ = 0;
    std::size_t keys_ = 0;
    std::size_t urls_ = 0;
    QTimer timer_;
};

}  // namespace velora
