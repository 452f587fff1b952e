#pragma once

// Thread-safety: pure functions; any thread.
//
// The order of version texts such as "14.3" or "1.0.10": component by component, split at the
// dots, each compared as a whole number ("14.10" is newer than "14.3", "1.10" newer than
// "1.9"). A missing component counts as 0, so "14.3" and "14.3.0" are the same version and
// "14.3.1" is newer than both. Leading zeros do not count; numbers of any length compare
// without overflow.
//
// At the first component that is not a plain number (empty, or with anything but the digits
// 0-9) on either side, what is left of the two texts from that component on is compared as
// text, character by character, and decides: "14.3b" is newer than "14.3" and older than
// "14.4". Versions written like that keep the order they always had.

#include <compare>
#include <string_view>

namespace velora {

[[nodiscard]] std::weak_ordering compareVersions(std::string_view left, std::string_view right);

}  // namespace velora
