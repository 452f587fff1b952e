#pragma once

// Thread-safety: the thread that makes the calls (a key's job on the automation thread, or a
// test); no state of its own.
//
// Finding a develop-panel control in Lightroom's accessibility tree. Lightroom's side
// panels are windows of their own, identified by AXIdentifier "left" or "right"; a control
// sits either in the panel's scroll area or directly in the panel. Each control is tried at
// its candidate locations in order, and every key press searches afresh: panels opened,
// closed or scrolled between presses are always seen as they are.

#include <vector>

#include "automation/ax_control.hpp"
#include "catalogue/button.hpp"
#include "catalogue/checkbox.hpp"
#include "catalogue/panel_location.hpp"
#include "catalogue/slider.hpp"

namespace velora {

// Where Lightroom shows the incremental temperature slider (photos without a Kelvin scale).
// The temperature lookup tries it after the slider's own locations.
inline constexpr LRPanelLocation incrementalTemperatureLocation{LRPanelLocation::Position::right,
                                                                true, "IncrementalTemperature"};

// The children of a panel window, or of its first scroll area with children.
[[nodiscard]] Result<std::vector<AXElement>, AXLookupError> panelChildren(
    Accessibility& accessibility, const AXElement& application, LRPanelLocation::Position position,
    bool isInsideScrollPanel);

// A slider is the element after its label (an AXSlider); the label's AXIdentifier, or its
// text when it has none, is the location's name. A panel that cannot be read ends the
// search; an element that cannot be read only fails to match.
[[nodiscard]] AXFindResult<LRPanelLocation> findElement(Accessibility& accessibility,
                                                        const AXElement& application,
                                                        LRSlider slider);

// An AXCheckBox titled with the location's name whose help text, if any, is accepted.
[[nodiscard]] AXFindResult<LRPanelLocation> findElement(Accessibility& accessibility,
                                                        const AXElement& application,
                                                        LRCheckbox checkbox);

// An AXButton titled with the location's name whose help text the button's rule accepts;
// never the first child of its container.
[[nodiscard]] AXFindResult<LRPanelLocation> findElement(Accessibility& accessibility,
                                                        const AXElement& application,
                                                        LRButton button);

static_assert(AXControl<LRSlider> && AXControl<LRCheckbox> && AXControl<LRButton>);

}  // namespace velora
