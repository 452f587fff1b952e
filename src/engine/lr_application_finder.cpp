#include "engine/lr_application_finder.hpp"

#include <algorithm>

#include "automation/ax_element_access.hpp"
#include "automation/ax_names.hpp"
#include "automation/ax_roles.hpp"

namespace velora {

namespace {

bool contains(const std::vector<std::int32_t>& list, std::int32_t processIdentifier) {
    return std::ranges::find(list, processIdentifier) != list.end();
}

// A failed read counts as absent.
template <class T>
std::optional<T> valueOrAbsent(const AXRead<T>& read) {
    return read ? *read : std::nullopt;
}

}  // namespace

LRApplicationFinder::LRApplicationFinder(
    MainQueue& mainQueue, Workspace& workspace, Accessibility& accessibility,
    const Observable<std::vector<std::int32_t>>& lightroomProcesses, float messagingTimeoutSeconds)
    : workspace_(workspace),
      accessibility_(accessibility),
      lightroomProcesses_(lightroomProcesses),
      messagingTimeoutSeconds_(messagingTimeoutSeconds),
      hosts_(std::make_shared<RemoteViewHosts>(
          RemoteViewHosts{remoteViewHosts(workspace.runningApplications())})) {
    std::weak_ptr<RemoteViewHosts> weak = hosts_;
    applicationsObservation_ = workspace.observeRunningApplications(
        [&mainQueue, weak](const std::vector<RunningApplication>& applications) {
            mainQueue.post([weak, hosts = remoteViewHosts(applications)]() mutable {
                if (auto state = weak.lock()) state->processIdentifiers = std::move(hosts);
            });
        },
        ObservationStart::laterChangesOnly);
}

std::optional<AXElement> LRApplicationFinder::lightroomApplication(std::int32_t processIdentifier) {
    if (contains(lightroomProcesses_.value(), processIdentifier)) {
        return application(processIdentifier);
    }
    if (!isRemoteViewHost(processIdentifier)) return std::nullopt;
    return lightroomShowingModalDialog();
}

std::optional<AXElement> LRApplicationFinder::application(std::int32_t processIdentifier) {
    auto element = applicationElement(workspace_, accessibility_, processIdentifier);
    // Set on the new element: calls on it, and on every element reached from it, then fail
    // with kAXErrorCannotComplete once Lightroom keeps them waiting this long. Where it cannot
    // be set, the system's default timeout applies; nothing else changes.
    if (element && messagingTimeoutSeconds_ > 0.0F) {
        (void)accessibility_.setMessagingTimeout(*element, messagingTimeoutSeconds_);
    }
    return element;
}

bool LRApplicationFinder::isRemoteViewHost(std::int32_t processIdentifier) const {
    return contains(hosts_->processIdentifiers, processIdentifier);
}

std::optional<AXElement> LRApplicationFinder::lightroomShowingModalDialog() {
    // A copy: reading Lightroom's windows must not see the list change under it.
    const auto processes = lightroomProcesses_.value();
    for (auto processIdentifier : processes) {
        auto lightroom = application(processIdentifier);
        if (lightroom && hasMainModalDialog(*lightroom)) return lightroom;
    }
    return std::nullopt;
}

bool LRApplicationFinder::hasMainModalDialog(const AXElement& application) {
    const auto windows = readElements(accessibility_, application, axAttribute::windows);
    if (!windows || !*windows) return false;
    return std::ranges::any_of(
        **windows, [this](const AXElement& window) { return isMainModalDialog(window); });
}

bool LRApplicationFinder::isMainModalDialog(const AXElement& window) {
    const auto main = valueOrAbsent(readBoolean(accessibility_, window, axAttribute::main));
    const auto modal = valueOrAbsent(readBoolean(accessibility_, window, axAttribute::modal));
    const auto subrole = valueOrAbsent(readText(accessibility_, window, axAttribute::subrole));
    return main == true && modal == true && subroleMatches(subrole, AXSubrole::dialog);
}

std::vector<std::int32_t> LRApplicationFinder::remoteViewHosts(
    const std::vector<RunningApplication>& applications) {
    std::vector<std::int32_t> hosts;
    for (const auto& application : applications) {
        if (application.localizedName == remoteViewHostName) {
            hosts.push_back(application.processIdentifier);
        }
    }
    return hosts;
}

}  // namespace velora
