#pragma once

// Thread-safety: main thread.

#include <QWidget>

namespace velora {

class HUDView;

// A floating panel that shows on top of every window without taking the focus or the mouse:
// clicks on it reach whatever lies below. It is sized by its content and frees itself when
// closed.
class HUDWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit HUDWindow(HUDView* root);
};

}  // namespace velora
