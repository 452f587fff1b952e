#pragma once

// Thread-safety: main thread.
//
// Keeps the status box's values current: it follows the engine (its tap, its on/off flag and
// its reports), the running Lightroom Classic processes and the installed plug-in, and looks
// again at what the system does not announce (input monitoring, secure keyboard entry, the
// plug-in's files) now and then.

#include <QObject>
#include <QTimer>
#include <functional>
#include <set>
#include <vector>

#include "engine/lr_engine.hpp"
#include "lightroom/lr_controller.hpp"
#include "platform/input_access.hpp"
#include "support/observable.hpp"
#include "ui/status_view.hpp"

namespace velora {

class StatusMonitor final : public QObject {
    Q_OBJECT
  public:
    using Clock = std::function<QDateTime()>;

    static constexpr std::chrono::milliseconds pollInterval{2000};

    // All must outlive the monitor.
    StatusMonitor(
        LREngine& engine, LRController& controller, InputAccess& inputAccess,
        Clock clock = [] { return QDateTime::currentDateTime(); }, QObject* parent = nullptr);

    [[nodiscard]] Observable<AppStatus>& status() { return status_; }

    // Call around the plug-in installer with the version installed before it ran: a copy
    // put in place while Lightroom runs waits for Lightroom's next start.
    void pluginInstallerRan(const std::optional<std::string>& versionBefore);

    // Reads everything again.
    void refresh();
    // Says what would have opened where nothing can (the simulated desktop).
    void setNotice(const QString& notice);

    // The version of the plug-in in Lightroom's modules folder; none when there is none.
    [[nodiscard]] std::optional<std::string> installedPluginVersion() const;

  private:
    void publish(AppStatus next);
    // The localized name of a running application; none when it does not run or has none.
    [[nodiscard]] std::optional<std::string> applicationName(std::int32_t processIdentifier) const;
    void take(const LRActionReport& report);

    LREngine& engine_;
    LRController& controller_;
    InputAccess& inputAccess_;
    Clock clock_;
    Observable<AppStatus> status_;
    // Set by an Accessibility call refused for want of access, cleared by a performed one.
    // The Lightroom processes that ran when a new plug-in went in.
    std::set<std::int32_t> processesWithOlderPlugin_;
    QTimer poll_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace velora
