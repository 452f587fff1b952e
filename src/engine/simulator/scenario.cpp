#include "engine/simulator/scenario.hpp"

#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "catalogue/shortcut.hpp"
#include "engine/simulator/scenario_json.hpp"
#include "engine/simulator/stored_record.hpp"
#include "mapping/mapping_transfer.hpp"
#include "platform/event_tap.hpp"
#include "platform/simulated/accessibility_model.hpp"
#include "platform/simulated/memory_user_defaults.hpp"
#include "storage/configuration_store.hpp"
#include "support/manual_main_queue.hpp"

#ifndef VELORA_MODELS_DIR
#define VELORA_MODELS_DIR ""
#endif

namespace velora {

using namespace scenario_json;

namespace {

constexpr std::string_view lightroomBundle = "com.adobe.LightroomClassicCC7";
constexpr std::string_view lightroomName = "Adobe Lightroom Classic";
constexpr std::string_view lightroomPath =
    "/Applications/Adobe Lightroom Classic/Adobe Lightroom Classic.app";
constexpr std::string_view lightroomVersion = "14.0";

constexpr std::int64_t maxProcessIdentifier = std::numeric_limits<std::int32_t>::max();

template <class T>
using Parsed = Result<T, DecodeError>;

// Runs `parse` and places its error under `key`.
template <class F>
auto inMember(std::string_view key, F&& parse) -> decltype(parse()) {
    auto result = parse();
    if (!result) return fail(result.error().inMember(key));
    return result;
}

Parsed<AccessType> accessType(const Json& object, std::string_view key) {
    auto text = requiredText(object, key);
    if (!text) return fail(text.error());
    if (*text == "granted") return AccessType::granted;
    if (*text == "denied") return AccessType::denied;
    if (*text == "unknown") return AccessType::unknown;
    return fail(
        DecodeError{std::string(key),
                    "expected \"granted\", \"denied\" or \"unknown\", found \"" + *text + "\""});
}

std::filesystem::path resolvedModel(const std::string& model, const ScenarioPaths& paths) {
    const std::filesystem::path path(model);
    if (!path.has_extension() && !path.has_parent_path()) {
        return paths.modelsFolder / (model + ".json");
    }
    return path.is_absolute() ? path : paths.baseFolder / path;
}

// --- Processes

Parsed<ScenarioProcess> process(const Json& json, const ScenarioPaths& paths) {
    if (auto ok = expectMembers(json, {"name", "pid", "lightroom", "bundleIdentifier",
                                       "localizedName", "bundlePath", "version", "model"});
        !ok) {
        return fail(ok.error());
    }
    ScenarioProcess process;
    auto name = requiredText(json, "name");
    if (!name) return fail(name.error());
    process.name = *name;
    auto pid = requiredInteger(json, "pid", 1, maxProcessIdentifier);
    if (!pid) return fail(pid.error());
    process.processIdentifier = static_cast<std::int32_t>(*pid);
    auto lightroom = optionalBoolean(json, "lightroom");
    if (!lightroom) return fail(lightroom.error());
    if (lightroom->value_or(false)) {
        process.bundleIdentifier = std::string(lightroomBundle);
        process.localizedName = std::string(lightroomName);
        process.bundlePath = std::string(lightroomPath);
        process.bundleVersion = std::string(lightroomVersion);
        process.model = resolvedModel(std::string(defaultLightroomModel), paths);
    }
    const std::pair<std::string_view, std::optional<std::string>*> texts[] = {
        {"bundleIdentifier", &process.bundleIdentifier},
        {"localizedName", &process.localizedName},
        {"bundlePath", &process.bundlePath},
        {"version", &process.bundleVersion},
    };
    for (const auto& [key, field] : texts) {
        auto text = optionalText(json, key);
        if (!text) return fail(text.error());
        if (*text) *field = std::move(**text);
    }
    auto model = optionalText(json, "model");
    if (!model) return fail(model.error());
    if (*model) process.model = resolvedModel(**model, paths);
    return process;
}

// --- Steps

struct ModifierName {
    std::string_view name;
    std::uint64_t bit;
};
constexpr ModifierName modifierNames[] = {
    {"shift", ModifierFlag::shift},          {"control", ModifierFlag::control},
    {"option", ModifierFlag::option},        {"command", ModifierFlag::command},
    {"capsLock", ModifierFlag::capsLock},    {"function", ModifierFlag::function},
    {"numericPad", ModifierFlag::numericPad}};

Parsed<std::uint64_t> modifiers(const Json& json) {
    if (!json.is_array()) {
        return fail(
            DecodeError{"", "expected a list of modifier names, found " + describeJson(json)});
    }
    std::uint64_t flags = 0;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto& item = json[i];
        const auto* found =
            item.is_string()
                ? std::ranges::find(modifierNames, item.get<std::string>(), &ModifierName::name)
                : std::end(modifierNames);
        if (found == std::end(modifierNames)) {
            return fail(DecodeError{"",
                                    "expected one of shift, control, option, command, "
                                    "capsLock, function, numericPad; found " +
                                        describeJson(item)}
                            .atIndex(i));
        }
        flags |= found->bit;
    }
    return flags;
}

Parsed<KeyStep> keyStep(const Json& json, KeyPhase phase) {
    if (auto ok = expectMembers(json, {"keyCode", "modifiers", "flags", "target", "convertible"});
        !ok) {
        return fail(ok.error());
    }
    KeyStep step;
    step.phase = phase;
    auto keyCode = requiredInteger(json, "keyCode", 0, 0xFFFF);
    if (!keyCode) return fail(keyCode.error());
    step.keyCode = static_cast<std::uint16_t>(*keyCode);
    if (json.contains("modifiers")) {
        auto flags = inMember("modifiers", [&] { return modifiers(json["modifiers"]); });
        if (!flags) return fail(flags.error());
        step.modifierFlags |= *flags;
    }
    auto flags = optionalUnsigned(json, "flags");
    if (!flags) return fail(flags.error());
    step.modifierFlags |= flags->value_or(0);
    auto convertible = optionalBoolean(json, "convertible");
    if (!convertible) return fail(convertible.error());
    step.convertible = convertible->value_or(true);
    auto target = requiredMember(json, "target");
    if (!target) return fail(target.error());
    if ((*target)->is_string()) {
        step.targetName = (*target)->get<std::string>();
    } else {
        auto pid = requiredInteger(json, "target", 0, maxProcessIdentifier);
        if (!pid) {
            return fail(DecodeError{"target",
                                    "expected a process name or a process "
                                    "identifier, found " +
                                        describeJson(**target)});
        }
        step.target = static_cast<std::int32_t>(*pid);
    }
    return step;
}

Parsed<ScenarioElement> element(const Json& json) {
    ScenarioElement element;
    auto process = requiredText(json, "process");
    if (!process) return fail(process.error());
    auto id = requiredText(json, "element");
    if (!id) return fail(id.error());
    return ScenarioElement{*process, *id};
}

Parsed<AXValue> attributeValue(const Json& json) {
    if (json.is_string()) return AXValue(json.get<std::string>());
    if (json.is_boolean()) return AXValue(json.get<bool>());
    if (json.is_number()) return AXValue(json.get<double>());
    return fail(
        DecodeError{"", "expected a text, true, false or a number, found " + describeJson(json)});
}

Parsed<ScenarioAction> focusStep(const Json& json) {
    if (auto ok = expectMembers(json, {"process", "element"}); !ok) return fail(ok.error());
    auto process = requiredText(json, "process");
    if (!process) return fail(process.error());
    auto id = optionalText(json, "element");
    if (!id) return fail(id.error());
    return FocusStep{*process, *id};
}

Parsed<ScenarioAction> setAttributeStep(const Json& json) {
    if (auto ok = expectMembers(json, {"process", "element", "attribute", "value"}); !ok) {
        return fail(ok.error());
    }
    auto target = element(json);
    if (!target) return fail(target.error());
    auto attribute = requiredText(json, "attribute");
    if (!attribute) return fail(attribute.error());
    auto member = requiredMember(json, "value");
    if (!member) return fail(member.error());
    auto value = inMember("value", [&] { return attributeValue(**member); });
    if (!value) return fail(value.error());
    return SetAttributeStep{*target, *attribute, *value};
}

Parsed<ScenarioAction> removeElementStep(const Json& json) {
    if (auto ok = expectMembers(json, {"process", "element"}); !ok) return fail(ok.error());
    auto target = element(json);
    if (!target) return fail(target.error());
    return RemoveElementStep{*target};
}

Parsed<ScenarioAction> injectErrorStep(const Json& json) {
    if (auto ok = expectMembers(json, {"process", "element", "name", "code"}); !ok) {
        return fail(ok.error());
    }
    auto target = element(json);
    if (!target) return fail(target.error());
    auto name = requiredText(json, "name");
    if (!name) return fail(name.error());
    auto code = requiredInteger(json, "code", std::numeric_limits<std::int32_t>::min(), -1);
    if (!code) return fail(code.error());
    return InjectErrorStep{*target, *name, static_cast<AXErrorCode>(*code)};
}

Parsed<ScenarioAction> tapDisabledStep(const Json& json) {
    if (json == "timeout") return TapDisabledStep{tapEventType::tapDisabledByTimeout};
    if (json == "userInput") return TapDisabledStep{tapEventType::tapDisabledByUserInput};
    return fail(
        DecodeError{"", "expected \"timeout\" or \"userInput\", found " + describeJson(json)});
}

Parsed<ScenarioAction> answerAlertsStep(const Json& json) {
    if (!json.is_array()) {
        return fail(
            DecodeError{"", "expected a list of button indices, found " + describeJson(json)});
    }
    AnswerAlertsStep step;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number_unsigned() || json[i].get<std::uint64_t>() > 16) {
            return fail(DecodeError{
                "", "expected a button index from 0 to 16, found " + describeJson(json[i])}
                            .atIndex(i));
        }
        step.buttons.push_back(json[i].get<std::size_t>());
    }
    return step;
}

Parsed<ScenarioAction> setRecordStep(const Json& json) {
    if (auto ok = expectMembers(json, {"key", "record"}); !ok) return fail(ok.error());
    auto key = requiredText(json, "key");
    if (!key) return fail(key.error());
    auto record = requiredMember(json, "record");
    if (!record) return fail(record.error());
    auto text = inMember("record", [&] { return storedRecordText(*key, **record); });
    if (!text) return fail(text.error());
    return SetRecordStep{*key, *text};
}

Parsed<ScenarioAction> booleanStep(const Json& json, std::function<ScenarioAction(bool)> make) {
    if (!json.is_boolean()) {
        return fail(DecodeError{"", "expected true or false, found " + describeJson(json)});
    }
    return make(json.get<bool>());
}

using StepParser = std::function<Parsed<ScenarioAction>(const Json&, const ScenarioPaths&)>;

Parsed<ScenarioAction> keyAction(const Json& json, KeyPhase phase) {
    auto step = keyStep(json, phase);
    if (!step) return fail(step.error());
    return ScenarioAction(*step);
}

const std::vector<std::pair<std::string_view, StepParser>>& stepParsers() {
    static const std::vector<std::pair<std::string_view, StepParser>> parsers{
        {"keyPress", [](const Json& j, auto&) { return keyAction(j, KeyPhase::press); }},
        {"keyDown", [](const Json& j, auto&) { return keyAction(j, KeyPhase::down); }},
        {"keyUp", [](const Json& j, auto&) { return keyAction(j, KeyPhase::up); }},
        {"tapDisabled", [](const Json& j, auto&) { return tapDisabledStep(j); }},
        {"focus", [](const Json& j, auto&) { return focusStep(j); }},
        {"setAttribute", [](const Json& j, auto&) { return setAttributeStep(j); }},
        {"removeElement", [](const Json& j, auto&) { return removeElementStep(j); }},
        {"injectError", [](const Json& j, auto&) { return injectErrorStep(j); }},
        {"launch",
         [](const Json& j, const ScenarioPaths& paths) -> Parsed<ScenarioAction> {
             auto launched = process(j, paths);
             if (!launched) return fail(launched.error());
             return LaunchStep{*launched};
         }},
        {"quit",
         [](const Json& j, auto&) -> Parsed<ScenarioAction> {
             if (!j.is_string()) {
                 return fail(DecodeError{"", "expected a process name, found " + describeJson(j)});
             }
             return QuitStep{j.get<std::string>()};
         }},
        {"answerAlerts", [](const Json& j, auto&) { return answerAlertsStep(j); }},
        {"inputMonitoring",
         [](const Json& j, auto&) -> Parsed<ScenarioAction> {
             auto access = accessType(Json{{"access", j}}, "access");
             if (!access) return fail(DecodeError{"", access.error().message});
             return InputMonitoringStep{*access};
         }},
        {"setEnabled",
         [](const Json& j, auto&) {
             return booleanStep(j, [](bool on) { return ScenarioAction(SetEnabledStep{on}); });
         }},
        {"setRecord", [](const Json& j, auto&) { return setRecordStep(j); }},
        {"releaseMainQueue",
         [](const Json& j, auto&) -> Parsed<ScenarioAction> {
             if (j != true) return fail(DecodeError{"", "expected true, found " + describeJson(j)});
             return ReleaseMainQueueStep{};
         }},
    };
    return parsers;
}

Parsed<ScenarioStep> step(const Json& json, const ScenarioPaths& paths) {
    if (!json.is_object()) {
        return fail(DecodeError{"", "expected an object, found " + describeJson(json)});
    }
    ScenarioStep step;
    std::optional<std::string_view> kind;
    for (const auto& [key, value] : json.items()) {
        if (key == "note") {
            auto note = optionalText(json, "note");
            if (!note) return fail(note.error());
            step.note = *note;
            continue;
        }
        const auto& parsers = stepParsers();
        const auto parser = std::ranges::find(parsers, std::string_view(key),
                                              [](const auto& entry) { return entry.first; });
        if (parser == parsers.end()) {
            return fail(DecodeError{key, "is not a kind of step"});
        }
        if (kind) {
            return fail(
                DecodeError{key, "a step does one thing; it already has " + std::string(*kind)});
        }
        kind = parser->first;
        step.source = Json{{key, value}};
        auto action = parser->second(value, paths);
        if (!action) return fail(action.error().inMember(key));
        step.action = std::move(*action);
    }
    if (!kind) return fail(DecodeError{"", "names no kind of step"});
    return step;
}

// --- Top-level parts

Parsed<ScenarioSystem> system(const Json& json) {
    if (auto ok = expectMembers(
            json, {"macOSVersion", "inputMonitoring", "promptAnswer", "tapCreationFails"});
        !ok) {
        return fail(ok.error());
    }
    ScenarioSystem system;
    auto version = optionalInteger(json, "macOSVersion", 10, 99);
    if (!version) return fail(version.error());
    system.operatingSystemMajorVersion = static_cast<int>(version->value_or(14));
    if (json.contains("inputMonitoring")) {
        auto access = accessType(json, "inputMonitoring");
        if (!access) return fail(access.error());
        system.inputMonitoring = *access;
    }
    if (json.contains("promptAnswer") && !json["promptAnswer"].is_null()) {
        auto answer = accessType(json, "promptAnswer");
        if (!answer) return fail(answer.error());
        system.promptAnswer = *answer;
    }
    auto fails = optionalBoolean(json, "tapCreationFails");
    if (!fails) return fail(fails.error());
    system.tapCreationFails = fails->value_or(false);
    return system;
}

// Imports the file into a store of its own that is thrown away, so a file the import
// would refuse is refused before anything runs.
Result<void, DecodeError> checkMappingFile(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file)) {
        return fail(DecodeError{"", "there is no file " + file.string()});
    }
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    MemoryUserDefaults defaults;
    ManualMainQueue queue;
    ConfigurationStore store(defaults, queue);
    auto imported = applyMappingData(store, bytes.str(), file.filename().string());
    if (!imported) {
        const auto& error = imported.error();
        return fail(DecodeError{
            "", error.description + (error.detail.empty() ? "" : " (" + error.detail + ")")});
    }
    queue.drain();
    return {};
}

Parsed<ScenarioConfiguration> configuration(const Json& json, const ScenarioPaths& paths) {
    if (auto ok = expectMembers(json, {"mappingFile", "records", "settings"}); !ok) {
        return fail(ok.error());
    }
    ScenarioConfiguration configuration;
    auto file = optionalText(json, "mappingFile");
    if (!file) return fail(file.error());
    if (*file) {
        const std::filesystem::path path(**file);
        configuration.mappingFile = path.is_absolute() ? path : paths.baseFolder / path;
        if (auto ok = checkMappingFile(*configuration.mappingFile); !ok) {
            return fail(ok.error().inMember("mappingFile"));
        }
    }
    if (json.contains("records")) {
        const auto& records = json["records"];
        if (!records.is_object()) {
            return fail(DecodeError{
                "records", "expected an object of records by key, found " + describeJson(records)});
        }
        for (const auto& [key, record] : records.items()) {
            auto text = storedRecordText(key, record);
            if (!text) return fail(text.error().inMember(key).inMember("records"));
            configuration.storedRecords[key] = *text;
        }
    }
    if (json.contains("settings")) {
        auto text = storedRecordText("Settings", json["settings"]);
        if (!text) return fail(text.error().inMember("settings"));
        configuration.storedRecords["Settings"] = *text;
    }
    return configuration;
}

// --- Cross-checks: names and element ids

class References final {
  public:
    Result<void, DecodeError> addProcess(const ScenarioProcess& process, bool atLaunch) {
        if (processes_.contains(process.name)) {
            return fail(
                DecodeError{"name", "another process is already named \"" + process.name + "\""});
        }
        if (atLaunch && !launchPids_.insert(process.processIdentifier).second) {
            return fail(DecodeError{"pid", "another process runs with this identifier"});
        }
        std::set<std::string> ids;
        if (process.model) {
            auto model = loadAXModelFile(*process.model);
            if (!model) return fail(DecodeError{"model", model.error().text()});
            collectIds(model->application, ids);
        }
        processes_.emplace(process.name, Entry{process.model.has_value(), std::move(ids)});
        return {};
    }

    Result<void, DecodeError> checkProcess(const std::string& name, std::string_view key) const {
        if (!processes_.contains(name)) {
            return fail(DecodeError{std::string(key), "no process is named \"" + name + "\""});
        }
        return {};
    }

    Result<void, DecodeError> checkElement(const std::string& process, const std::string& id,
                                           std::string_view key) const {
        if (auto ok = checkProcess(process, "process"); !ok) return ok;
        const auto& entry = processes_.at(process);
        if (!entry.hasModel) {
            return fail(DecodeError{"process", "\"" + process + "\" has no model"});
        }
        if (!entry.ids.contains(id)) {
            return fail(DecodeError{std::string(key), "the model of \"" + process +
                                                          "\" has no element \"" + id + "\""});
        }
        return {};
    }

    [[nodiscard]] std::optional<std::int32_t> pidOf(const std::string& name) const {
        auto found = pids_.find(name);
        if (found == pids_.end()) return std::nullopt;
        return found->second;
    }
    void notePid(const ScenarioProcess& process) {
        pids_.emplace(process.name, process.processIdentifier);
    }

  private:
    struct Entry {
        bool hasModel = false;
        std::set<std::string> ids;
    };
    static void collectIds(const AXModelElement& element, std::set<std::string>& ids) {
        if (element.id) ids.insert(*element.id);
        for (const auto& child : element.children) collectIds(child, ids);
    }

    std::map<std::string, Entry> processes_;
    std::map<std::string, std::int32_t> pids_;
    std::set<std::int32_t> launchPids_;
};

struct StepChecker {
    References& references;
    Result<void, DecodeError> operator()(KeyStep& key) const {
        if (!key.targetName) return {};
        auto pid = references.pidOf(*key.targetName);
        if (!pid) {
            return fail(DecodeError{"target", "no process is named \"" + *key.targetName + "\""});
        }
        key.target = *pid;
        return {};
    }
    Result<void, DecodeError> operator()(const FocusStep& focus) const {
        if (!focus.element) return references.checkProcess(focus.process, "process");
        return references.checkElement(focus.process, *focus.element, "element");
    }
    Result<void, DecodeError> operator()(const SetAttributeStep& s) const {
        return references.checkElement(s.element.process, s.element.id, "element");
    }
    Result<void, DecodeError> operator()(const RemoveElementStep& s) const {
        return references.checkElement(s.element.process, s.element.id, "element");
    }
    Result<void, DecodeError> operator()(const InjectErrorStep& s) const {
        return references.checkElement(s.element.process, s.element.id, "element");
    }
    Result<void, DecodeError> operator()(const QuitStep& quit) const {
        auto ok = references.checkProcess(quit.process, "");
        if (!ok) return fail(DecodeError{"", ok.error().message});
        return {};
    }
    Result<void, DecodeError> operator()(const auto&) const { return {}; }
};

Result<void, DecodeError> checkStep(ScenarioStep& step, References& references) {
    return std::visit(StepChecker{references}, step.action);
}

std::string stepKey(const ScenarioAction& action) {
    static constexpr std::string_view keys[] = {"keyPress",        "tapDisabled",   "focus",
                                                "setAttribute",    "removeElement", "injectError",
                                                "launch",          "quit",          "answerAlerts",
                                                "inputMonitoring", "setEnabled",    "setRecord",
                                                "releaseMainQueue"};
    if (const auto* key = std::get_if<KeyStep>(&action)) {
        constexpr std::string_view phases[] = {"keyDown", "keyUp", "keyPress"};
        return std::string(phases[static_cast<std::size_t>(key->phase)]);
    }
    return std::string(keys[action.index()]);
}

Result<void, DecodeError> checkReferences(Scenario& scenario) {
    References references;
    for (std::size_t i = 0; i < scenario.processes.size(); ++i) {
        const auto& process = scenario.processes[i];
        if (auto ok = references.addProcess(process, true); !ok) {
            return fail(ok.error().atIndex(i).inMember("processes"));
        }
        references.notePid(process);
    }
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        if (auto* launch = std::get_if<LaunchStep>(&scenario.steps[i].action)) {
            if (auto ok = references.addProcess(launch->process, false); !ok) {
                return fail(ok.error().inMember("launch").atIndex(i).inMember("steps"));
            }
            references.notePid(launch->process);
        }
    }
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        auto& step = scenario.steps[i];
        if (auto ok = checkStep(step, references); !ok) {
            return fail(ok.error().inMember(stepKey(step.action)).atIndex(i).inMember("steps"));
        }
    }
    return {};
}

}  // namespace

bool ScenarioProcess::isLightroom() const {
    return bundleIdentifier == lightroomBundle;
}

std::filesystem::path builtInModelsFolder() {
    return VELORA_MODELS_DIR;
}

Result<Scenario, DecodeError> parseScenario(const Json& json, const ScenarioPaths& paths) {
    if (auto ok = expectMembers(json, {"name", "description", "system", "processes",
                                       "configuration", "holdMainQueueAtLaunch", "steps"});
        !ok) {
        return fail(ok.error());
    }
    Scenario scenario;
    auto name = requiredText(json, "name");
    if (!name) return fail(name.error());
    scenario.name = *name;
    auto description = optionalText(json, "description");
    if (!description) return fail(description.error());
    scenario.description = *description;
    if (json.contains("system")) {
        auto parsed = system(json["system"]);
        if (!parsed) return fail(parsed.error().inMember("system"));
        scenario.system = *parsed;
    }
    if (json.contains("processes")) {
        const auto& processes = json["processes"];
        if (!processes.is_array()) {
            return fail(DecodeError{
                "processes", "expected a list of processes, found " + describeJson(processes)});
        }
        for (std::size_t i = 0; i < processes.size(); ++i) {
            auto parsed = process(processes[i], paths);
            if (!parsed) return fail(parsed.error().atIndex(i).inMember("processes"));
            scenario.processes.push_back(std::move(*parsed));
        }
    }
    if (json.contains("configuration")) {
        auto parsed = configuration(json["configuration"], paths);
        if (!parsed) return fail(parsed.error().inMember("configuration"));
        scenario.configuration = std::move(*parsed);
    }
    auto hold = optionalBoolean(json, "holdMainQueueAtLaunch");
    if (!hold) return fail(hold.error());
    scenario.holdMainQueueAtLaunch = hold->value_or(false);
    auto steps = requiredMember(json, "steps");
    if (!steps) return fail(steps.error());
    if (!(*steps)->is_array()) {
        return fail(
            DecodeError{"steps", "expected a list of steps, found " + describeJson(**steps)});
    }
    for (std::size_t i = 0; i < (*steps)->size(); ++i) {
        auto parsed = step((**steps)[i], paths);
        if (!parsed) return fail(parsed.error().atIndex(i).inMember("steps"));
        scenario.steps.push_back(std::move(*parsed));
    }
    if (auto ok = checkReferences(scenario); !ok) return fail(ok.error());
    return scenario;
}

Result<Scenario, DecodeError> parseScenarioText(std::string_view text, const ScenarioPaths& paths) {
    auto json = parseJsonText(text);
    if (!json) return fail(json.error());
    return parseScenario(*json, paths);
}

Result<Scenario, DecodeError> loadScenarioFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return fail(DecodeError{"", "cannot read " + file.string()});
    std::ostringstream text;
    text << stream.rdbuf();
    const ScenarioPaths paths{file.parent_path(), builtInModelsFolder()};
    return parseScenarioText(text.str(), paths);
}

}  // namespace velora
