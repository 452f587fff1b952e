#pragma once

// Thread-safety: main thread.

#include <QDialog>

namespace velora {

// The About panel: the application's name, its version and what it is, in the dark look of
// the settings window. It frees itself when closed.
class AboutPanel final : public QDialog {
    Q_OBJECT
  public:
    explicit AboutPanel(const QString& version, QWidget* parent = nullptr);
};

}  // namespace velora
