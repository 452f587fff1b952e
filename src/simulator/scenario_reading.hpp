#pragma once

// Thread-safety: pure functions.
//
// The readers of a scenario's parts, shared by the files that read them. Each answers the
// part or a DecodeError whose path starts at the JSON value it was given.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "simulator/scenario.hpp"
#include "simulator/scenario_json.hpp"

namespace velora::scenario_reading {

template <class T>
using Parsed = Result<T, DecodeError>;

inline constexpr std::int64_t maxProcessIdentifier = std::numeric_limits<std::int32_t>::max();

// Runs `parse` and places its error under `key`.
template <class F>
auto inMember(std::string_view key, F&& parse) -> decltype(parse()) {
    auto result = parse();
    if (!result) return fail(result.error().inMember(key));
    return result;
}

// "granted", "denied" or "unknown" in the member `key`.
[[nodiscard]] Parsed<AccessType> accessType(const Json& object, std::string_view key);

// Secure keyboard entry: false (off), true (on, holder unknown) or the holder's process
// identifier (on).
[[nodiscard]] Parsed<SecureInput> secureInput(const Json& json);

[[nodiscard]] Parsed<ScenarioProcess> process(const Json& json, const ScenarioPaths& paths);
[[nodiscard]] Parsed<ScenarioSystem> system(const Json& json);
// Checks the mapping file by importing it into a store that is thrown away.
[[nodiscard]] Parsed<ScenarioConfiguration> configuration(const Json& json,
                                                          const ScenarioPaths& paths);
[[nodiscard]] Parsed<ScenarioStep> step(const Json& json, const ScenarioPaths& paths);

// The member name a step is written under ("keyPress", "focus", ...).
[[nodiscard]] std::string stepKey(const ScenarioAction& action);

}  // namespace velora::scenario_reading
