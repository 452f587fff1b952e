#pragma once

// Thread-safety: pure functions.
//
// The checks that need the whole scenario: process names are unique and every step's
// process exists, launch identifiers do not collide, element ids are in the model of their
// process. Key steps that name their target get its identifier filled in.

#include "simulator/scenario.hpp"

namespace velora {

[[nodiscard]] Result<void, DecodeError> checkReferences(Scenario& scenario);

}  // namespace velora
