#pragma once

// Thread-safety: main thread.

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "support/observable.hpp"
#include "ui/binding.hpp"

namespace velora {

class SegmentedControlRepresentable;

// The tabs of the settings window: the selected tab's content with the segmented switcher
// laid over it, its top 14 px above the content's first box. Each time the selection changes
// the content is built anew, and a selection outside the tabs shows nothing.
class TabArea final : public QWidget {
    Q_OBJECT
  public:
    // Builds the content of tab `index`; called only with the index of a title.
    using TabFactory = std::function<QWidget*(int index)>;

    static constexpr int paddingAbove = 10;
    static constexpr int switcherRise = 14;

    // `spaceAbove` is the room kept above the padding (the stack spacing before the area).
    TabArea(Binding<int> selection, QStringList titles, TabFactory makeTab, int spaceAbove,
            QWidget* parent = nullptr);

    [[nodiscard]] QWidget* currentTab() const { return current_; }
    [[nodiscard]] SegmentedControlRepresentable* switcher() const { return switcher_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showSelectedTab();
    void placeSwitcher();

    Binding<int> selection_;
    QStringList titles_;
    TabFactory makeTab_;
    int contentTop_;
    QPointer<QWidget> current_;
    int shownIndex_ = -2;
    SegmentedControlRepresentable* switcher_;
    Subscription watch_;
};

}  // namespace velora
