#pragma once

// Thread-safety: main thread (the thread the workspace tells of launches on, which is the one
// that opens applications: the restart's termination observation runs there).
//
// Plays a scenario's steps on the simulated desktop: the one place that knows what each step
// kind does, shared by velora-cli simulate (ScenarioWorld) and the application's --play
// (ScenarioPlayer), so a step kind plays the same in both. It also starts the scenario's
// processes with their models, applies its system settings and gives a Lightroom reopened by
// a restart its model again, under the same scenario name.

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/simulated/accessibility_model.hpp"
#include "platform/simulated/simulated_accessibility.hpp"
#include "platform/simulated/simulated_event_tap.hpp"
#include "platform/simulated/simulated_input_access.hpp"
#include "platform/simulated/simulated_workspace.hpp"
#include "simulator/scenario.hpp"
#include "simulator/transcript.hpp"
#include "support/observable.hpp"

namespace velora {

class ConfigurationStore;

// The simulated adapters a scenario's steps act on; they must outlive the runner.
struct ScenarioDesktopPorts final {
    SimulatedWorkspace& workspace;
    SimulatedAccessibility& accessibility;
    SimulatedEventTap& eventTap;
    SimulatedInputAccess& inputAccess;
};

// What of the core (and of its host) the steps reach, once the core runs. A member left
// empty makes its steps answer {"failed": ...}.
struct ScenarioCoreHandles final {
    Observable<bool>* isEnabled = nullptr;
    ConfigurationStore* store = nullptr;
    // Hands the work held back since launch to the main queue.
    std::function<void()> releaseMainQueue;
    // Answers the next alert with this button, in turn.
    std::function<void(std::size_t)> queueAlertAnswer;
    // Keeps the jobs of swallowed keys waiting on the automation queue, or lets them run.
    std::function<void(bool held)> holdAutomation;
    // One tick of the application's trust watch (it makes the tap once trust is there).
    std::function<void()> checkTrust;
    Observable<bool>* isListening = nullptr;
};

class ScenarioRunner final {
  public:
    ScenarioRunner(const Scenario& scenario, ScenarioDesktopPorts ports);
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // The system settings, then the processes running at launch (each with its model).
    void launchDesktop();
    void attach(ScenarioCoreHandles handles) { core_ = std::move(handles); }

    // A key step's event (the key down or the key up), injected into the tap.
    [[nodiscard]] std::future<TapVerdict> sendKey(const KeyStep& key, bool keyDown);

    // What a step did at once; a step that waits for the engine's verdict (the tap disabled)
    // leaves it in `verdict`. Key steps go through sendKey instead and do nothing here.
    struct Outcome {
        TranscriptJson effects = TranscriptJson::object();
        std::optional<std::future<TapVerdict>> verdict;
    };
    [[nodiscard]] Outcome perform(const ScenarioStep& step);

    // The process a scenario name stands for now (0: none); after a restart, the new one.
    [[nodiscard]] std::int32_t pidOf(const std::string& name) const;
    // The scenario name of a process identifier, else the identifier as text.
    [[nodiscard]] std::string processName(std::int32_t processIdentifier) const;
    // Names, identifiers and model names of the processes started so far, in order.
    struct StartedProcess {
        std::string name;
        std::int32_t processIdentifier = 0;
        std::optional<std::string> modelName;
    };
    [[nodiscard]] std::vector<StartedProcess> startedProcesses() const;
    // Every slider of every process's model with its current value, by element id.
    [[nodiscard]] TranscriptJson sliderValues() const;

  private:
    struct Process {
        std::int32_t processIdentifier = 0;
        std::optional<std::string> bundlePath;
        std::optional<AXModel> model;
    };

    // False when a process with its identifier runs already.
    bool start(const ScenarioProcess& process);
    void reopened(const RunningApplication& application);
    [[nodiscard]] AXElement element(const ScenarioElement& element) const;

    const Scenario& scenario_;
    ScenarioDesktopPorts ports_;
    ScenarioCoreHandles core_;
    std::map<std::string, std::int32_t> pids_;  // every process the scenario names
    std::map<std::string, Process> processes_;  // the ones started, by scenario name
    std::vector<std::string> processOrder_;
    std::map<std::int32_t, std::int32_t> reopenedAs_;  // a restarted process's new identifier
    bool starting_ = false;
    Subscription launches_;
};

}  // namespace velora
