#pragma once

// Thread-safety: main thread.

#include <QPointer>
#include <QWidget>

namespace velora {

class ClearButton;

// A capsule of a fixed size with fully round ends, filled with a dark grey; its content
// fills it, and an optional clear button sits over its trailing end, 4 px from the edge.
class CapsuleFrame : public QWidget {
    Q_OBJECT
  public:
    explicit CapsuleFrame(QSize frameSize, QWidget* parent = nullptr);

    // Takes ownership of the content and lays it over the capsule.
    void setContent(QWidget* content);
    // Adds the clear button over the trailing end and answers it.
    ClearButton* addClearButton();

    [[nodiscard]] QSize frameSize() const { return size(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void place();

    QPointer<QWidget> content_;
    QPointer<ClearButton> clearButton_;
};

}  // namespace velora
