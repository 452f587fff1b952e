#pragma once

// Small helpers shared by the lookup and action tests.

#include <string>

#include "automation/ax_control.hpp"
#include "platform/simulated/simulated_accessibility.hpp"

namespace velora::testing_support {

// The found element's model id, or the error's text ("notFound", "Accessibility failure ...").
template <class Location>
std::string outcome(const SimulatedAccessibility& ax, const AXFindResult<Location>& result) {
    if (!result) return text(result.error());
    return ax.idOf(result->element);
}

inline std::string failureText(AXErrorCode code) {
    return AXFailure{code}.text();
}

}  // namespace velora::testing_support
