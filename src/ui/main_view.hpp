#pragma once

// Thread-safety: main thread.

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "support/observable.hpp"
#include "ui/binding.hpp"
#include "ui/tab_area.hpp"

namespace velora {

class SwitchButton;

// The content of the settings window: the engine's on/off switch in its box, then the tabs
// "Sliders", "Shortcuts" and "Presets" under the segmented switcher, all in a scroll view on
// the window's dark grey, 600 px wide.
class MainView final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int contentWidth = 600;
    static constexpr int stackSpacing = 14;

    MainView(Binding<bool> isEnabled, Binding<int> selection, TabArea::TabFactory makeTab,
             QWidget* parent = nullptr);

    [[nodiscard]] static QStringList tabTitles();

    [[nodiscard]] SwitchButton* activateSwitch() const { return switch_; }
    // The note under the switch, "activateNote": shown while no key tap listens, since the
    // switch alone then changes nothing.
    [[nodiscard]] QLabel* activateNote() const { return note_; }
    void setTapListening(bool listening);
    [[nodiscard]] TabArea* tabArea() const { return tabArea_; }
    [[nodiscard]] QScrollArea* scrollArea() const { return scrollArea_; }

    // Puts the status box above the on/off box; the view takes it.
    void setStatusView(QWidget* status);

    // The height that shows everything above the tabs' content whole (status box, on/off
    // box, tab switcher) without scrolling; the view keeps it as its minimum height.
    [[nodiscard]] int topPartHeight() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* makeActivateBox();
    void keepTopPartShown();

    Binding<bool> isEnabled_;
    SwitchButton* switch_ = nullptr;
    QLabel* note_ = nullptr;
    TabArea* tabArea_ = nullptr;
    QVBoxLayout* stack_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    Subscription watch_;
};

}  // namespace velora
