#include "automation/ax_control.hpp"

namespace velora {

std::string text(const AXLookupError& error) {
    if (const auto* control = std::get_if<AXControlError>(&error))
        return std::string(text(*control));
    return std::get<AXFailure>(error).text();
}

}  // namespace velora
