#include "simulator/scenario_world.hpp"

#include <fstream>

#include "mapping/mapping_transfer.hpp"
#include "simulator/stored_record.hpp"
#include "simulator/transcript.hpp"
#include "support/manual_main_queue.hpp"

namespace velora {

namespace {

constexpr auto verdictWait = std::chrono::seconds(10);

// The plug-in installer is not part of a scenario: its folders lead nowhere.
LRPluginLocations noPluginLocations() {
    return LRPluginLocations{"/nonexistent/velora-simulator/Modules", std::nullopt};
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

SimulatedApplication application(const ScenarioProcess& process) {
    return SimulatedApplication{process.processIdentifier, process.bundleIdentifier,
                                process.localizedName,     process.bundlePath,
                                process.bundleVersion,     false};
}

void collectSliders(const AXModelElement& element, std::vector<std::string>& ids) {
    if (element.role == "AXSlider" && element.id) ids.push_back(*element.id);
    for (const auto& child : element.children) collectSliders(child, ids);
}

}  // namespace

SimulatedCore::SimulatedCore(SimulatedDesktop& desktop, MainQueue& queue,
                             AutomationQueue& automation, std::ostream& output,
                             float messagingTimeoutSeconds)
    : store(desktop.userDefaults, queue),
      controller(desktop.workspace, queue, desktop.recordingAlerts, noPluginLocations()),
      actionContext{desktop.accessibility, desktop.eventTap, controller, store},
      perms(desktop.inputAccess, desktop.recordingAlerts, desktop.log, desktop.workspace, queue),
      errorsListener(
          engineErrors.listen([this](LREngineError error) { errorsHeard.push_back(error); })),
      engine(LREngineEnvironment{queue, automation, desktop.workspace, perms, actionContext,
                                 engineErrors, output, messagingTimeoutSeconds}),
      reportsListener(engine.actionReports().listen([this](const LRActionReport& report) {
          if (report.presses > 1) mergedPresses.push_back(report.presses);
      })) {}

ScenarioWorld::ScenarioWorld(const Scenario& scenario, MainQueue& mainQueue,
                             RunMainQueueUntil runUntil)
    : scenario_(scenario), queue_(mainQueue), runUntil_(std::move(runUntil)) {
    // Every process the scenario names, running or not (yet).
    for (const auto& process : scenario.processes) {
        pids_.emplace(process.name, process.processIdentifier);
    }
    for (const auto& step : scenario.steps) {
        if (const auto* launch = std::get_if<LaunchStep>(&step.action)) {
            pids_.emplace(launch->process.name, launch->process.processIdentifier);
        }
    }
}

std::int32_t ScenarioWorld::pidOf(const std::string& name) const {
    const auto found = pids_.find(name);
    return found == pids_.end() ? 0 : found->second;
}

ScenarioWorld::~ScenarioWorld() {
    queue_.release();
    automationHeld_ = false;
    runAutomation();
    core_.reset();
    settle();
    // Jobs queued meanwhile (a probe) refer to the desktop: they run before it goes.
    automation_.drain();
}

TranscriptJson ScenarioWorld::launch() {
    const auto& system = scenario_.system;
    desktop_.workspace.setOperatingSystemMajorVersion(system.operatingSystemMajorVersion);
    desktop_.inputAccess.setAccess(system.inputMonitoring);
    desktop_.inputAccess.setAnswerToRequest(system.promptAnswer);
    desktop_.eventTap.setCreationFails(system.tapCreationFails || !system.accessibilityTrusted);
    desktop_.accessibility.setTrusted(system.accessibilityTrusted);
    desktop_.inputAccess.setSecureInput(system.secureInput);
    for (const auto& process : scenario_.processes) start(process);
    for (const auto& [key, text] : scenario_.configuration.storedRecords) {
        desktop_.userDefaults.set(key, PropertyData(text.begin(), text.end()));
    }
    if (scenario_.holdMainQueueAtLaunch) queue_.hold();

    core_ = std::make_unique<SimulatedCore>(desktop_, queue_, automation_, output_,
                                            scenario_.configuration.messagingTimeoutSeconds);
    TranscriptJson launch = TranscriptJson::object();
    launch["processes"] = TranscriptJson::array();
    for (const auto& name : processOrder_) {
        const auto& process = processes_.at(name);
        TranscriptJson entry{{"name", name}, {"pid", process.processIdentifier}};
        if (process.model) entry["model"] = process.model->name;
        launch["processes"].push_back(entry);
    }
    if (const auto& file = scenario_.configuration.mappingFile) {
        const auto bytes = readFile(*file).value_or("");
        auto imported = applyMappingData(core_->store, bytes, file->filename().string());
        launch["mappingFile"] = imported ? TranscriptJson{{"imported", file->filename().string()}}
                                         : TranscriptJson{{"error", imported.error().description}};
    }
    settle();
    launch["heldMainQueue"] = queue_.isHeld();
    launch["isEnabled"] = core_->engine.isEnabled().value();
    launch["tap"] = transcript::tapState(desktop_.eventTap);
    takeEffects(launch);
    return launch;
}

bool ScenarioWorld::start(const ScenarioProcess& process) {
    if (desktop_.workspace.launch(application(process)) == 0) return false;
    Process started{process.processIdentifier, std::nullopt};
    if (process.model) {
        // The loader checked the file; a model that fails now leaves the process without one.
        if (auto model = loadAXModelFile(*process.model)) {
            desktop_.accessibility.loadApplication(process.processIdentifier, *model);
            started.model = std::move(*model);
        }
    }
    processes_.insert_or_assign(process.name, std::move(started));
    processOrder_.push_back(process.name);
    return true;
}

void ScenarioWorld::settle() {
    runUntil_([] { return true; });
}

void ScenarioWorld::runAutomation() {
    settle();
    if (automationHeld_) return;
    automation_.drain();
    settle();
}

std::string ScenarioWorld::awaitVerdict(std::future<TapVerdict>& verdict) {
    const bool answered = runUntil_([&verdict] {
        return verdict.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    return answered ? transcript::verdictText(verdict.get()) : "noAnswer";
}

TranscriptJson ScenarioWorld::runStep(std::size_t index, const ScenarioStep& step) {
    TranscriptJson entries = TranscriptJson::array();
    if (const auto* key = std::get_if<KeyStep>(&step.action)) {
        if (key->phase != KeyPhase::up) entries.push_back(sendKey(index, step, *key, true));
        if (key->phase != KeyPhase::down) entries.push_back(sendKey(index, step, *key, false));
        return entries;
    }
    auto result = entry(index, step);
    const auto effects = perform(step);
    for (const auto& [key, value] : effects.items()) result[key] = value;
    runAutomation();
    result["isEnabled"] = core_->engine.isEnabled().value();
    takeEffects(result);
    entries.push_back(std::move(result));
    return entries;
}

TranscriptJson ScenarioWorld::sendKey(std::size_t index, const ScenarioStep& step,
                                      const KeyStep& key, bool keyDown) {
    TapEvent event;
    event.type = keyDown ? tapEventType::keyDown : tapEventType::keyUp;
    event.flags = key.modifierFlags;
    if (key.convertible) event.key = TapKeyData{key.keyCode, key.modifierFlags};
    event.targetProcessIdentifier = key.target;

    const auto start = std::chrono::steady_clock::now();
    const auto callsBefore = desktop_.accessibility.totalCallCount();
    const auto timeoutsBefore = desktop_.accessibility.timedOutCallCount();
    auto verdict = desktop_.eventTap.inject(event);
    const auto verdictText = awaitVerdict(verdict);
    const auto decisionTime = std::chrono::steady_clock::now() - start;
    auto result = entry(index, step);
    if (key.phase == KeyPhase::press) result["event"] = keyDown ? "keyDown" : "keyUp";
    result["verdict"] = verdictText;
    result["decisionMilliseconds"] = transcript::milliseconds(decisionTime);
    // What the keyboard waited for: the calls made before the verdict (the focus check).
    result["verdictCalls"] = desktop_.accessibility.totalCallCount() - callsBefore;
    // The calls among them that waited for a hung Lightroom's messaging timeout.
    if (const auto timeouts = desktop_.accessibility.timedOutCallCount() - timeoutsBefore) {
        result["verdictTimeouts"] = timeouts;
    }
    runAutomation();
    result["isEnabled"] = core_->engine.isEnabled().value();
    takeEffects(result);
    return result;
}

TranscriptJson ScenarioWorld::entry(std::size_t index, const ScenarioStep& step) const {
    TranscriptJson result{{"step", index}};
    if (step.note) result["note"] = *step.note;
    for (const auto& [key, value] : step.source.items()) result[key] = value;
    return result;
}

AXElement ScenarioWorld::element(const ScenarioElement& element) const {
    const auto pid = pidOf(element.process);
    // Gone (removed by an earlier step): an element no call can reach.
    return desktop_.accessibility.element(pid, element.id).value_or(AXElement{});
}

TranscriptJson ScenarioWorld::perform(const ScenarioStep& step) {
    struct Performer {
        ScenarioWorld& world;
        TranscriptJson operator()(const KeyStep&) const { return TranscriptJson::object(); }
        TranscriptJson operator()(const TapDisabledStep& s) const {
            auto verdict = world.desktop_.eventTap.injectTapDisabled(s.type);
            TranscriptJson result{{"verdict", world.awaitVerdict(verdict)}};
            world.settle();
            result["tap"] = transcript::tapState(world.desktop_.eventTap);
            return result;
        }
        TranscriptJson operator()(const FocusStep& s) const {
            const auto pid = world.pidOf(s.process);
            std::optional<AXElement> focused;
            if (s.element) focused = world.element(ScenarioElement{s.process, *s.element});
            world.desktop_.accessibility.setFocus(pid, focused);
            return TranscriptJson::object();
        }
        TranscriptJson operator()(const SetAttributeStep& s) const {
            const bool done = world.desktop_.accessibility.setAttribute(world.element(s.element),
                                                                        s.attribute, s.value);
            return done ? TranscriptJson::object() : TranscriptJson{{"failed", "no such element"}};
        }
        TranscriptJson operator()(const RemoveElementStep& s) const {
            const bool done = world.desktop_.accessibility.removeElement(world.element(s.element));
            return done ? TranscriptJson::object() : TranscriptJson{{"failed", "no such element"}};
        }
        TranscriptJson operator()(const InjectErrorStep& s) const {
            auto& accessibility = world.desktop_.accessibility;
            const auto target = s.element
                                    ? world.element(ScenarioElement{s.process, *s.element})
                                    : accessibility.applicationElement(world.pidOf(s.process));
            accessibility.injectError(target, s.name, s.code);
            return TranscriptJson::object();
        }
        TranscriptJson operator()(const LaunchStep& s) const {
            return world.start(s.process)
                       ? TranscriptJson::object()
                       : TranscriptJson{{"failed", "a process with this identifier runs"}};
        }
        TranscriptJson operator()(const QuitStep& s) const {
            const auto pid = world.pidOf(s.process);
            return world.desktop_.workspace.quit(pid) ? TranscriptJson::object()
                                                      : TranscriptJson{{"failed", "not running"}};
        }
        TranscriptJson operator()(const AnswerAlertsStep& s) const {
            for (auto button : s.buttons) world.desktop_.alerts.queueAnswer(button);
            return TranscriptJson::object();
        }
        TranscriptJson operator()(const InputMonitoringStep& s) const {
            world.desktop_.inputAccess.setAccess(s.access);
            return TranscriptJson::object();
        }
        TranscriptJson operator()(const SetEnabledStep& s) const {
            world.core_->engine.isEnabled().set(s.enabled);
            return TranscriptJson::object();
        }
        TranscriptJson operator()(const SetRecordStep& s) const {
            const bool done = assignStoredRecord(world.core_->store, s.key, s.record);
            return done ? TranscriptJson::object() : TranscriptJson{{"failed", "not a record"}};
        }
        TranscriptJson operator()(const ReleaseMainQueueStep&) const {
            world.queue_.release();
            return TranscriptJson::object();
        }
        TranscriptJson operator()(const TapCreationStep& s) const {
            world.desktop_.eventTap.setCreationFails(s.fails);
            return TranscriptJson::object();
        }
        TranscriptJson operator()(const SecureInputStep& s) const {
            world.desktop_.inputAccess.setSecureInput(s.secureInput);
            return TranscriptJson::object();
        }
        TranscriptJson operator()(const HangStep& s) const {
            world.desktop_.accessibility.setHung(world.pidOf(s.process), s.hung);
            return TranscriptJson::object();
        }
        TranscriptJson operator()(const HoldAutomationStep& s) const {
            world.automationHeld_ = s.held;
            if (!s.held) world.runAutomation();
            return TranscriptJson::object();
        }
        TranscriptJson operator()(const AccessibilityTrustStep& s) const {
            world.desktop_.accessibility.setTrusted(s.trusted);
            world.desktop_.eventTap.setCreationFails(!s.trusted);
            // The application's timer asks about trust every second while no tap could be
            // made: one tick.
            world.settle();
            world.core_->engine.checkTrust();
            world.settle();
            return TranscriptJson{{"tap", transcript::tapState(world.desktop_.eventTap)},
                                  {"listening", world.core_->engine.isListening().value()}};
        }
        TranscriptJson operator()(const TapEnablingStep& s) const {
            world.desktop_.eventTap.setEnablingFails(s.fails);
            return TranscriptJson::object();
        }
    };
    return std::visit(Performer{*this}, step.action);
}

void ScenarioWorld::takeEffects(TranscriptJson& entry) {
    auto& desktop = desktop_;
    entry["lightroom"] = transcript::reachedLightroom(
        desktop.accessibility.changes(), desktop.eventTap.postedEvents(),
        desktop.workspace.openedURLs(), [this](std::int32_t pid) { return processName(pid); },
        desktop.accessibility);
    desktop.accessibility.clearChanges();
    desktop.eventTap.clearPostedEvents();
    entry["openedWithDefaultHandler"] = desktop.workspace.defaultHandlerURLs();
    desktop.workspace.clearRecords();
    entry["alerts"] = transcript::alerts(desktop.recordingAlerts.take());
    takeInputMonitoringPrompts(entry);
    if (const auto prompts = desktop.accessibility.trustPromptCount();
        prompts != trustPromptsTaken_) {
        entry["accessibilityPrompts"] = prompts - trustPromptsTaken_;
        trustPromptsTaken_ = prompts;
    }
    entry["output"] = takeOutputLines();
    entry["accessibilityCalls"] = transcript::accessibilityCalls(desktop.accessibility);
    desktop.accessibility.resetCounters();
    if (core_) {
        entry["mergedPresses"] = std::exchange(core_->mergedPresses, {});
        entry["engineErrors"] = transcript::engineErrors(
            std::exchange(core_->errorsHeard, {}), desktop.workspace.operatingSystemMajorVersion());
    }
    transcript::dropEmptyLists(entry);
}

void ScenarioWorld::takeInputMonitoringPrompts(TranscriptJson& entry) {
    const auto requests = desktop_.inputAccess.requestCount();
    if (requests == promptsTaken_) return;
    entry["inputMonitoringPrompts"] = requests - promptsTaken_;
    promptsTaken_ = requests;
}

std::vector<std::string> ScenarioWorld::takeOutputLines() {
    const auto text = output_.str();
    std::vector<std::string> lines;
    std::size_t start = outputTaken_;
    for (auto end = text.find('\n', start); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    outputTaken_ = start;
    return lines;
}

std::string ScenarioWorld::processName(std::int32_t processIdentifier) const {
    // The latest process started with the identifier, else any the scenario names with it.
    for (auto name = processOrder_.rbegin(); name != processOrder_.rend(); ++name) {
        if (processes_.at(*name).processIdentifier == processIdentifier) return *name;
    }
    for (const auto& [name, pid] : pids_) {
        if (pid == processIdentifier) return name;
    }
    return std::to_string(processIdentifier);
}

TranscriptJson ScenarioWorld::sliderValues() const {
    TranscriptJson sliders = TranscriptJson::object();
    for (const auto& name : processOrder_) {
        const auto& process = processes_.at(name);
        if (!process.model) continue;
        std::vector<std::string> ids;
        collectSliders(process.model->application, ids);
        TranscriptJson values = TranscriptJson::object();
        for (const auto& id : ids) {
            const auto element = desktop_.accessibility.element(process.processIdentifier, id);
            const auto value =
                element ? desktop_.accessibility.attribute(*element, "AXValue") : std::nullopt;
            values[id] =
                value ? transcript::value(*value, desktop_.accessibility) : TranscriptJson();
        }
        if (!ids.empty()) sliders[name] = std::move(values);
    }
    return sliders;
}

TranscriptJson runScenario(const Scenario& scenario) {
    ManualMainQueue queue;
    ScenarioWorld world(scenario, queue, [&queue](const std::function<bool()>& done) {
        return queue.drainUntil(done, verdictWait);
    });
    TranscriptJson transcript{{"scenario", scenario.name}};
    transcript["launch"] = world.launch();
    TranscriptJson steps = TranscriptJson::array();
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        for (auto& entry : world.runStep(i, scenario.steps[i])) steps.push_back(std::move(entry));
    }
    transcript["steps"] = std::move(steps);
    transcript["sliders"] = world.sliderValues();
    return transcript;
}

}  // namespace velora
