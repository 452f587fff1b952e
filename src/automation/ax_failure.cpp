#include "automation/ax_failure.hpp"

namespace velora {

std::string AXFailure::text() const {
    std::string result = "Accessibility failure " + std::to_string(code);
    if (const std::string name = axErrorName(code); !name.empty()) result += " (" + name + ")";
    return result;
}

}  // namespace velora
