#pragma once

// Thread-safety: main thread (the key's verdict waits for it).

#include "automation/lr_action.hpp"

namespace velora {

// Shortcuts belong to Lightroom's window or one of its scroll areas. With the keyboard
// focus anywhere else (a text field, a list) the check fails with unknownFocus; with no
// focused element, or one that cannot be read, with unfocused. The engine lets the key
// through for both. A role that cannot be read is passed on as the failure it is.
[[nodiscard]] LRActionResult checkFocus(Accessibility& accessibility, const AXElement& application);

}  // namespace velora
