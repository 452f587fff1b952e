#include "app/status_monitor.hpp"

#include "app/action_feedback.hpp"
#include "lightroom/plugin_version.hpp"

namespace velora {
namespace {

std::optional<std::string> versionOf(const std::optional<std::filesystem::path>& folder) {
    if (!folder) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::exists(*folder, error)) return std::nullopt;
    auto version = pluginVersion(*folder);
    if (!version) return std::nullopt;
    return *version;
}

bool refusesAccess(const LRActionReport& report) {
    if (!report.failure) return false;
    const auto* error = std::get_if<LRActionError>(&*report.failure);
    if (error == nullptr) return false;
    const auto* failure = std::get_if<AXFailure>(&error->value());
    return failure != nullptr && failure->code == axError::apiDisabled;
}

}  // namespace

StatusMonitor::StatusMonitor(LREngine& engine, LRController& controller, InputAccess& inputAccess,
                             Clock clock, QObject* parent)
    : QObject(parent),
      engine_(engine),
      controller_(controller),
      inputAccess_(inputAccess),
      clock_(std::move(clock)) {
    subscriptions_.push_back(engine_.isEnabled().subscribe([this](const bool&) { refresh(); }));
    subscriptions_.push_back(engine_.isListening().subscribe([this](const bool&) { refresh(); }));
    subscriptions_.push_back(
        engine_.tapDisabledCount().subscribe([this](const std::size_t&) { refresh(); }));
    subscriptions_.push_back(controller_.runningProcessIdentifiers().subscribe(
        [this](const LRController::ProcessIdentifiers&) { refresh(); }));
    subscriptions_.push_back(engine_.actionReports().listen([this](const LRActionReport& report) {
        // Reported while the tap thread waits for the key's verdict: the box redraws later.
        QMetaObject::invokeMethod(
            this, [this, report] { take(report); }, Qt::QueuedConnection);
    }));
    poll_.setInterval(pollInterval);
    connect(&poll_, &QTimer::timeout, this, &StatusMonitor::refresh);
    poll_.start();
    refresh();
}

std::optional<std::string> StatusMonitor::installedPluginVersion() const {
    return versionOf(controller_.pluginLocations().installedPlugin());
}

void StatusMonitor::pluginInstallerRan(const std::optional<std::string>& versionBefore) {
    const auto now = installedPluginVersion();
    if (now && now != versionBefore) {
        const auto& running = controller_.runningProcessIdentifiers().value();
        processesWithOlderPlugin_.insert(running.begin(), running.end());
    }
    refresh();
}

void StatusMonitor::refresh() {
    AppStatus next = status_.value();
    next.tapListening = engine_.isListening().value();
    next.accessibilityGranted = engine_.isAccessibilityTrusted();
    next.tapTurnedOffCount = engine_.tapDisabledCount().value();
    next.engineEnabled = engine_.isEnabled().value();
    next.inputMonitoring = inputAccess_.checkAccess();
    const auto secureInput = inputAccess_.secureInput();
    next.secureInputOn = secureInput.enabled;
    next.secureInputHolder = secureInput.holderProcessIdentifier
                                 ? applicationName(*secureInput.holderProcessIdentifier)
                                 : std::nullopt;
    next.operatingSystemMajorVersion = controller_.workspace().operatingSystemMajorVersion();

    const auto& running = controller_.runningProcessIdentifiers().value();
    next.lightroomRunning = !running.empty();
    next.lightroomVersion =
        running.empty() ? std::nullopt : controller_.lightroomVersion(running.front());

    next.installedPluginVersion = installedPluginVersion();
    next.carriedPluginVersion = versionOf(controller_.pluginLocations().carriedPlugin());
    std::erase_if(processesWithOlderPlugin_, [&running](std::int32_t pid) {
        return std::ranges::find(running, pid) == running.end();
    });
    next.pluginAwaitsLightroomRestart = !processesWithOlderPlugin_.empty();
    publish(std::move(next));
}

std::optional<std::string> StatusMonitor::applicationName(std::int32_t processIdentifier) const {
    for (const auto& application : controller_.workspace().runningApplications()) {
        if (application.processIdentifier == processIdentifier) return application.localizedName;
    }
    return std::nullopt;
}

void StatusMonitor::setNotice(const QString& notice) {
    AppStatus next = status_.value();
    next.notice = notice;
    publish(std::move(next));
}

void StatusMonitor::take(const LRActionReport& report) {
    // A refusal means trust went: the box asks the system again at once.
    AppStatus next = status_.value();
    if (refusesAccess(report)) next.accessibilityGranted = engine_.isAccessibilityTrusted();
    if (auto failure = statusFailure(report, clock_())) next.lastFailure = std::move(failure);
    publish(std::move(next));
}

void StatusMonitor::publish(AppStatus next) {
    if (next != status_.value()) status_.set(std::move(next));
}

}  // namespace velora
