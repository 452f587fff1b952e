// The ports are interfaces; this unit gives the library target a body.
#include "platform/keyboard_layout.hpp"
#include "platform/system_hot_keys.hpp"
#include "platform/alerts.hpp"
