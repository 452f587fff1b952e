#include "automation/focus_check.hpp"

#include "automation/ax_element_access.hpp"
#include "automation/ax_names.hpp"
#include "automation/ax_roles.hpp"

namespace velora {

LRActionResult checkFocus(Accessibility& accessibility, const AXElement& application) {
    const auto focused = readElement(accessibility, application, axAttribute::focusedUIElement);
    if (!focused || !*focused) return fail(LRActionError::unfocused());
    const auto role = readText(accessibility, **focused, axAttribute::role);
    if (!role) return fail(LRActionError(role.error()));
    const std::optional<std::string_view> roleText =
        *role ? std::optional<std::string_view>(**role) : std::nullopt;
    if (roleMatches(roleText, AXRole::window) || roleMatches(roleText, AXRole::scrollArea)) {
        return {};
    }
    return fail(LRActionError::unknownFocus());
}

}  // namespace velora
