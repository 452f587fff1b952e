#pragma once

// Thread-safety: main thread (the thread that made the main queue the world runs on). The
// simulated tap has threads of its own: injected key events reach the engine only through
// the main queue, which the world runs while it waits for each verdict.
//
// The simulated desktop with Velora's whole core on it: the user defaults, the workspace
// with its processes, Lightroom's accessibility trees, the event tap, input-monitoring
// access, alerts and the log; and over them the configuration store, the Lightroom
// controller, the permission check and the engine with its mapping. A scenario's steps are
// played against it one by one, each answering its part of the transcript.
// Run the main queue until it is idle before destroying the world: work the core posted
// refers to it.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "automation/action_context.hpp"
#include "engine/ax_perms.hpp"
#include "engine/lr_engine.hpp"
#include "lightroom/lr_controller.hpp"
#include "platform/simulated/accessibility_model.hpp"
#include "platform/simulated/memory_user_defaults.hpp"
#include "platform/simulated/simulated_accessibility.hpp"
#include "platform/simulated/simulated_alerts.hpp"
#include "platform/simulated/simulated_event_tap.hpp"
#include "platform/simulated/simulated_input_access.hpp"
#include "platform/simulated/simulated_log.hpp"
#include "platform/simulated/simulated_workspace.hpp"
#include "simulator/gated_main_queue.hpp"
#include "simulator/recording_alerts.hpp"
#include "simulator/scenario.hpp"
#include "simulator/scenario_runner.hpp"
#include "simulator/transcript.hpp"
#include "storage/configuration_store.hpp"
#include "support/manual_automation_queue.hpp"

namespace velora {

// The simulated adapters of the ports.
struct SimulatedDesktop final {
    MemoryUserDefaults userDefaults;
    SimulatedWorkspace workspace;
    SimulatedAccessibility accessibility;
    SimulatedEventTap eventTap;
    SimulatedInputAccess inputAccess;
    SimulatedAlerts alerts;
    RecordingAlerts recordingAlerts{alerts};
    SimulatedLog log{AXPerms::logCategory};
};

// Velora's core over the desktop, made in the order the application makes it.
struct SimulatedCore final {
    SimulatedCore(SimulatedDesktop& desktop, MainQueue& queue, AutomationQueue& automation,
                  std::ostream& output,
                  float messagingTimeoutSeconds = defaultMessagingTimeoutSeconds);

    Broadcast<LREngineError> engineErrors;
    ConfigurationStore store;
    LRController controller;
    ActionContext actionContext;
    AXPerms perms;
    std::vector<LREngineError> errorsHeard;
    Subscription errorsListener;  // listening before the engine exists, as the shell does
    LREngine engine;
    // How many presses each report that stood for more than one (merged steps) stood for.
    std::vector<std::size_t> mergedPresses;
    Subscription reportsListener;
};

class ScenarioWorld final {
  public:
    // Runs the main queue until `done` answers true (everything posted meanwhile runs,
    // from other threads too) or the time is up; answers whether `done` was reached.
    using RunMainQueueUntil = std::function<bool(const std::function<bool()>& done)>;

    ScenarioWorld(const Scenario& scenario, MainQueue& mainQueue, RunMainQueueUntil runUntil);
    ScenarioWorld(const ScenarioWorld&) = delete;
    ScenarioWorld& operator=(const ScenarioWorld&) = delete;
    ~ScenarioWorld();

    // Starts the processes, stores the configuration, makes the core and imports the
    // mapping file. Answers the transcript's launch part.
    [[nodiscard]] TranscriptJson launch();

    // Plays one step; answers its transcript entries (two for a key press).
    [[nodiscard]] TranscriptJson runStep(std::size_t index, const ScenarioStep& step);

    // Every slider of every process's model with its current value, by element id.
    [[nodiscard]] TranscriptJson sliderValues() const;

    // Lets the main queue run until nothing is left to do (unless it is held).
    void settle();
    // Runs the automation queue's waiting jobs (unless it is held), then settles.
    void runAutomation();

    [[nodiscard]] SimulatedDesktop& desktop() { return desktop_; }
    [[nodiscard]] SimulatedCore& core() { return *core_; }
    [[nodiscard]] bool isLaunched() const { return core_ != nullptr; }

  private:
    [[nodiscard]] TranscriptJson sendKey(std::size_t index, const ScenarioStep& step,
                                         const KeyStep& key, bool keyDown);
    [[nodiscard]] TranscriptJson entry(std::size_t index, const ScenarioStep& step) const;
    // Waits for the verdict of an event injected into the tap; "noAnswer" when none came.
    [[nodiscard]] std::string awaitVerdict(std::future<TapVerdict>& verdict);
    // What happened since the last call: reads and clears every recorder.
    void takeEffects(TranscriptJson& entry);
    [[nodiscard]] std::vector<std::string> takeOutputLines();
    // How often the system was asked to prompt the user since the last call, when it was.
    void takeInputMonitoringPrompts(TranscriptJson& entry);

    const Scenario& scenario_;
    GatedMainQueue queue_;
    RunMainQueueUntil runUntil_;
    SimulatedDesktop desktop_;
    std::ostringstream output_;
    std::size_t outputTaken_ = 0;
    std::size_t promptsTaken_ = 0;
    std::uint64_t trustPromptsTaken_ = 0;
    ManualAutomationQueue automation_;
    bool automationHeld_ = false;
    ScenarioRunner runner_;
    std::unique_ptr<SimulatedCore> core_;
};

// Plays a whole scenario on a main queue of its own (the calling thread plays the main
// thread) and answers the transcript.
[[nodiscard]] TranscriptJson runScenario(const Scenario& scenario);

}  // namespace velora
