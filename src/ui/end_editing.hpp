#pragma once

// Thread-safety: main thread.

class QWidget;

namespace velora {

// On the next turn of the event loop, the window of `widget` gives up its keyboard focus, so a
// field being edited ends its editing after the current event.
void endEditingSoon(QWidget* widget);

}  // namespace velora
