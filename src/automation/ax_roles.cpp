#include "automation/ax_roles.hpp"

#include "automation/ax_element_access.hpp"
#include "automation/ax_names.hpp"

namespace velora {

namespace {

std::optional<std::string_view> view(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

}  // namespace

Result<bool, AXFailure> hasRole(Accessibility& accessibility, const AXElement& element,
                                AXRole role) {
    auto read = readText(accessibility, element, axAttribute::role);
    if (!read) return fail(read.error());
    return roleMatches(view(*read), role);
}

Result<std::optional<AXElement>, AXFailure> firstWithRole(Accessibility& accessibility,
                                                          const std::vector<AXElement>& elements,
                                                          AXRole role) {
    for (const auto& element : elements) {
        const auto matches = hasRole(accessibility, element, role);
        if (!matches) return fail(matches.error());
        if (*matches) return std::optional<AXElement>(element);
    }
    return std::optional<AXElement>();
}

Result<bool, AXFailure> hasSubrole(Accessibility& accessibility, const AXElement& element,
                                   AXSubrole subrole) {
    auto read = readText(accessibility, element, axAttribute::subrole);
    if (!read) return fail(read.error());
    return subroleMatches(view(*read), subrole);
}

}  // namespace velora
