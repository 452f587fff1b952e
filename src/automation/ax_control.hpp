#pragma once

// Thread-safety: plain values and compile-time contracts.

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "automation/ax_failure.hpp"
#include "platform/accessibility.hpp"
#include "support/result.hpp"

namespace velora {

// Why a control lookup found no element.
enum class AXControlError {
    notFound,           // no candidate location held an element that matches the control
    missingPanel,       // Lightroom has no window for the panel (or it has no children)
    missingScrollArea,  // the panel window holds no scroll area with children
    emptyPanel,         // the chosen panel or scroll area has an empty list of children
};

inline constexpr std::array<std::string_view, 4> axControlErrorTexts{
    "notFound", "missingPanel", "missingScrollArea", "emptyPanel"};
[[nodiscard]] constexpr std::string_view text(AXControlError error) {
    return axControlErrorTexts[static_cast<std::size_t>(error)];
}

// A lookup fails with one of its own errors or with the Accessibility failure it met.
using AXLookupError = std::variant<AXControlError, AXFailure>;
[[nodiscard]] std::string text(const AXLookupError& error);

// The element of a control and the location where it was found.
template <class Location>
struct AXFoundElement final {
    AXElement element;
    Location location;
    bool operator==(const AXFoundElement&) const = default;
};

template <class Location>
using AXFindResult = Result<AXFoundElement<Location>, AXLookupError>;

template <class T>
struct IsAXFindResult : std::false_type {};
template <class Location>
struct IsAXFindResult<AXFindResult<Location>> : std::true_type {};

// A bindable control that lives in Lightroom's accessibility tree. The control types belong
// to the catalogue, which knows nothing of Accessibility, so the search is a free function
// of the automation layer found by argument-dependent lookup:
//
//   AXFindResult<LRPanelLocation> findElement(Accessibility&, const AXElement& application,
//                                             LRSlider control);
//
// It searches the application element for the control and answers the element together
// with the candidate location where it was found.
template <class Control>
concept AXControl = requires(Accessibility& accessibility, const AXElement& application,
                             const Control& control) {
    requires IsAXFindResult<
        std::remove_cvref_t<decltype(findElement(accessibility, application, control))>>::value;
};

}  // namespace velora
