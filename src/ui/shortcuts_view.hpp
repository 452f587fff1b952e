#pragma once

// Thread-safety: main thread.

#include <QWidget>

#include "ui/search_filter.hpp"
#include "ui/settings_environment.hpp"

namespace velora {

// The Shortcuts tab: the search box, then one box per category, each with its header and one
// recorder row per control.
class ShortcutsView final : public QWidget {
    Q_OBJECT
  public:
    explicit ShortcutsView(const SettingsEnvironment& environment, QWidget* parent = nullptr);

  private:
    RowFilter filter_;
    Subscription lightroomWatch_;
};

}  // namespace velora
