#pragma once

// Thread-safety: main thread. The workspace may report launches and terminations on any
// thread; they reach the finder's own state through the main queue.
//
// Answers which Lightroom Classic application element a key event's target process stands
// for. A Lightroom process is its own answer. The system's "ViewBridgeAuxiliary" process
// hosts remote panels (open and save panels, for example) for other applications, so keys
// typed there count as Lightroom's while a Lightroom process shows a main modal dialog.
//
// Keys aimed at any other application take the path every keystroke of the session takes:
// two scans of short lists, no Accessibility call and no allocation.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/accessibility.hpp"
#include "platform/workspace.hpp"
#include "support/main_queue.hpp"
#include "support/observable.hpp"

namespace velora {

class LRApplicationFinder final {
  public:
    static constexpr std::string_view remoteViewHostName = "ViewBridgeAuxiliary";

    // `lightroomProcesses` is the monitor's list of running Lightroom Classic processes.
    // Every application element made gets the messaging timeout (seconds; 0 leaves the
    // system's default).
    LRApplicationFinder(MainQueue& mainQueue, Workspace& workspace, Accessibility& accessibility,
                        const Observable<std::vector<std::int32_t>>& lightroomProcesses,
                        float messagingTimeoutSeconds = 0.0F);
    LRApplicationFinder(const LRApplicationFinder&) = delete;
    LRApplicationFinder& operator=(const LRApplicationFinder&) = delete;

    [[nodiscard]] std::optional<AXElement> lightroomApplication(std::int32_t processIdentifier);

  private:
    struct RemoteViewHosts {
        std::vector<std::int32_t> processIdentifiers;
    };

    [[nodiscard]] std::optional<AXElement> application(std::int32_t processIdentifier);
    [[nodiscard]] bool isRemoteViewHost(std::int32_t processIdentifier) const;
    [[nodiscard]] std::optional<AXElement> lightroomShowingModalDialog();
    [[nodiscard]] bool hasMainModalDialog(const AXElement& application);
    [[nodiscard]] bool isMainModalDialog(const AXElement& window);

    static std::vector<std::int32_t> remoteViewHosts(
        const std::vector<RunningApplication>& applications);

    Workspace& workspace_;
    Accessibility& accessibility_;
    const Observable<std::vector<std::int32_t>>& lightroomProcesses_;
    float messagingTimeoutSeconds_;
    // Shared with the updates queued on the main queue, which may run after the finder ends.
    std::shared_ptr<RemoteViewHosts> hosts_;
    Subscription applicationsObservation_;
};

}  // namespace velora
