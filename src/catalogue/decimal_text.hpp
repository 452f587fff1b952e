#pragma once

// Thread-safety: pure function; any thread.

#include <string>

namespace velora {

// The shortest decimal text that reads back as the same double, always with a fractional
// part and never with an exponent: 0.25, 0.1, 2.0, 10.0, 100.0, 0.00001. This is how change
// factors and steps are written into plug-in commands. NaN and infinities, which no
// stored record holds, come out as "nan", "inf" and "-inf".
[[nodiscard]] std::string decimalText(double value);

}  // namespace velora
