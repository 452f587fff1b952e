// Reading a scenario's configuration: a mapping file to import and records to store.

#include <fstream>
#include <sstream>

#include "mapping/mapping_transfer.hpp"
#include "platform/simulated/memory_user_defaults.hpp"
#include "simulator/scenario_reading.hpp"
#include "simulator/stored_record.hpp"
#include "storage/configuration_store.hpp"
#include "support/manual_main_queue.hpp"

namespace velora::scenario_reading {

using namespace scenario_json;

namespace {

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

// A number of seconds from 0 (the system's default) to 60.
Result<void, DecodeError> readMessagingTimeout(const Json& json, float& seconds) {
    if (!json.contains("messagingTimeout")) return {};
    const auto& value = json["messagingTimeout"];
    if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 60) {
        return fail(
            DecodeError{"messagingTimeout",
                        "expected a number of seconds from 0 to 60, found " + describeJson(value)});
    }
    seconds = value.get<float>();
    return {};
}

}  // namespace

Parsed<ScenarioConfiguration> configuration(const Json& json, const ScenarioPaths& paths) {
    if (auto ok = expectMembers(json, {"mappingFile", "records", "settings", "messagingTimeout"});
        !ok) {
        return fail(ok.error());
    }
    ScenarioConfiguration configuration;
    if (auto ok = readMessagingTimeout(json, configuration.messagingTimeoutSeconds); !ok) {
        return fail(ok.error());
    }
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

}  // namespace velora::scenario_reading
