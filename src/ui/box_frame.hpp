#pragma once

// Thread-safety: main thread.

#include <QVBoxLayout>
#include <QWidget>

namespace velora {

// The section box of the settings window: a vertical stack stretched to the full width, with
// 20 px of padding above and below and 25 at the sides, on a dark grey plate with 4 px
// rounded corners.
class BoxFrame final : public QWidget {
    Q_OBJECT
  public:
    explicit BoxFrame(int spacing, QWidget* parent = nullptr);

    [[nodiscard]] QVBoxLayout* stack() const { return stack_; }

  signals:
    // A click on the box that no control took.
    void backgroundClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QVBoxLayout* stack_;
};

// A thin horizontal line with the given padding above and below.
[[nodiscard]] QWidget* makeDivider(int padding);

}  // namespace velora
