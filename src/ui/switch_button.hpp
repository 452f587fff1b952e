#pragma once

// Thread-safety: main thread.

#include <QAbstractButton>

namespace velora {

// An on/off control drawn as a switch.
class SwitchButton final : public QAbstractButton {
    Q_OBJECT
  public:
    explicit SwitchButton(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {38, 22}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velora
