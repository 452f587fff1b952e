// Reading a scenario's processes and the system they run on.

#include <limits>
#include <utility>

#include "simulator/scenario_reading.hpp"

namespace velora {

namespace {

constexpr std::string_view lightroomBundle = "com.adobe.LightroomClassicCC7";
constexpr std::string_view lightroomName = "Adobe Lightroom Classic";
constexpr std::string_view lightroomPath =
    "/Applications/Adobe Lightroom Classic/Adobe Lightroom Classic.app";
constexpr std::string_view lightroomVersion = "14.0";

std::filesystem::path resolvedModel(const std::string& model, const ScenarioPaths& paths) {
    const std::filesystem::path path(model);
    if (!path.has_extension() && !path.has_parent_path()) {
        return paths.modelsFolder / (model + ".json");
    }
    return path.is_absolute() ? path : paths.baseFolder / path;
}

}  // namespace

bool ScenarioProcess::isLightroom() const {
    return bundleIdentifier == lightroomBundle;
}

namespace scenario_reading {

using namespace scenario_json;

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

Parsed<SecureInput> secureInput(const Json& json) {
    if (json.is_boolean()) return SecureInput{json.get<bool>(), std::nullopt};
    if (json.is_number_integer()) {
        const auto pid = json.get<std::int64_t>();
        if (pid > 0 && pid <= std::numeric_limits<std::int32_t>::max())
            return SecureInput{true, static_cast<std::int32_t>(pid)};
    }
    return fail(DecodeError{
        "", "expected true, false or a process identifier, found " + describeJson(json)});
}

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
Parsed<ScenarioSystem> system(const Json& json) {
    if (auto ok = expectMembers(json, {"macOSVersion", "inputMonitoring", "promptAnswer",
                                       "tapCreationFails", "accessibilityTrusted", "secureInput",
                                       "quitsOnRequest"});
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
    auto trusted = optionalBoolean(json, "accessibilityTrusted");
    if (!trusted) return fail(trusted.error());
    system.accessibilityTrusted = trusted->value_or(true);
    if (json.contains("secureInput")) {
        auto secure = inMember("secureInput", [&] { return secureInput(json["secureInput"]); });
        if (!secure) return fail(secure.error());
        system.secureInput = *secure;
    }
    auto quits = optionalBoolean(json, "quitsOnRequest");
    if (!quits) return fail(quits.error());
    system.quitsOnRequest = quits->value_or(true);
    return system;
}

// Imports the file into a store of its own that is thrown away, so a file the import
}  // namespace scenario_reading
}  // namespace velora
