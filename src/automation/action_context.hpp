#pragma once

// Thread-safety: ActionContext refers to objects of the main thread and is used there only.
// ActionJobContext is what a key's action carries to the automation thread: references to
// ports that may be called from that thread (Accessibility, the event tap's posting, the
// workspace's opening of URLs) and values captured on the main thread when the key was
// decided. It never reaches back into main-thread state.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lightroom/lr_controller.hpp"
#include "platform/accessibility.hpp"
#include "platform/event_tap.hpp"
#include "platform/workspace.hpp"
#include "storage/configuration_store.hpp"

namespace velora {

// What the actions reach Lightroom and the user's settings through. The composition root
// makes one for the life of the engine; tests make their own over simulated ports.
struct ActionContext final {
    Accessibility& accessibility;
    // Posts the keys of KeyAction.
    EventTap& eventTap;
    // The plug-in channel and the Lightroom version of a process.
    LRController& controller;
    // The general settings (the plug-in routes) and the slider step rule.
    ConfigurationStore& store;
};

// The general settings a slider step reads, as they stood at its key.
struct ActionSettings final {
    bool libraryRoute = false;  // enableBasicDevelopAdjustmentsInLibrary
    bool maskRoute = false;     // enableBasicDevelopAdjustmentsForMasks
    // The current step of the incremental temperature slider (the step rule).
    double incrementalTemperatureStep = 0;
    bool operator==(const ActionSettings&) const = default;
};

// A running Lightroom Classic process as the plug-in channel needs it.
struct LRProcessFacts final {
    std::int32_t processIdentifier = 0;
    std::optional<std::string> bundlePath;
    // Read only for the actions that ask for it (AI Denoise).
    std::optional<std::string> version;
    bool operator==(const LRProcessFacts&) const = default;
};

struct ActionJobContext final {
    Accessibility& accessibility;
    EventTap& eventTap;
    Workspace& workspace;
    ActionSettings settings;
    // The running Lightroom Classic processes, when the action may send a command.
    std::vector<LRProcessFacts> lightroomProcesses;

    // The same context with its calls made through `other` (a hang guard, a memo).
    [[nodiscard]] ActionJobContext through(Accessibility& other) const {
        return ActionJobContext{other, eventTap, workspace, settings, lightroomProcesses};
    }
    // The process with this identifier, if it was running when the key was decided.
    [[nodiscard]] const LRProcessFacts* lightroom(std::int32_t processIdentifier) const;
    // Sends a command to the plug-in in that process. False when nothing was sent.
    [[nodiscard]] bool sendCommand(std::string_view command,
                                   std::span<const PluginQueryItem> queryItems,
                                   std::int32_t processIdentifier);
};

}  // namespace velora
