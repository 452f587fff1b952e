#pragma once

// Thread-safety: main thread.

#include <QAbstractButton>

namespace velora {

// A filled grey circle with a cross, 12 px, without button chrome: clears the field it sits in.
class ClearButton final : public QAbstractButton {
    Q_OBJECT
  public:
    explicit ClearButton(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {12, 12}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velora
