#pragma once

// Thread-safety: main thread.

#include <QMainWindow>
#include <QRect>

#include "ui/main_view.hpp"

namespace velora {

// The settings window, titled "Velora". Closing it only hides it; the owner keeps it to show
// it again.
class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(Binding<bool> isEnabled, Binding<int> selection, TabArea::TabFactory makeTab,
               QWidget* parent = nullptr);

    // Where the window opens within the visible area of its screen: 600 wide, four fifths
    // of the visible height, 100 in from the left edge and 50 below the top. The corner is
    // the frame's, the size the content's.
    [[nodiscard]] static QRect initialFrame(const QRect& visibleFrame);

    [[nodiscard]] MainView* mainView() const { return view_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    MainView* view_;
};

}  // namespace velora
