#pragma once

// Thread-safety: plain values and pure functions.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velora {

// What goes wrong in the engine. Only setupFailed reaches the user (as an alert built from
// its description and recovery suggestion); the others decide what happens to a key event.
enum class LREngineError {
    setupFailed,                           // the event tap could not be created
    unauthorizedAccessibilityPermissions,  // the input-monitoring check failed for an event
    noLightroomProcessRunning,             // the event is not aimed at Lightroom Classic
};

// The case name, as written to the standard output.
[[nodiscard]] constexpr std::string_view text(LREngineError error) {
    constexpr std::array<std::string_view, 3> texts{
        "setupFailed", "unauthorizedAccessibilityPermissions", "noLightroomProcessRunning"};
    return texts[static_cast<std::size_t>(error)];
}

[[nodiscard]] std::string_view localizedDescription(LREngineError error);

// Where to grant the permission, in the words of the running system (privacy_panes.hpp): the
// Accessibility pane for setupFailed, the Input Monitoring pane for
// unauthorizedAccessibilityPermissions. None for noLightroomProcessRunning.
[[nodiscard]] std::optional<std::string> recoverySuggestion(LREngineError error,
                                                            int operatingSystemMajorVersion);

}  // namespace velora
