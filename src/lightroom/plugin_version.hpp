#pragma once

// Thread-safety: pure functions and file reads; any thread.
//
// The companion plug-in declares its version in its "Info.lua" on one line:
//
//   VERSION = { major = 1, minor = 0, revision = 0 },
//
// The installer reads the first match of
//
//   VERSION\s*=\s*\{\s*major\s*=\s*(\d+),\s*minor\s*=\s*(\d+)(?:,\s*revision\s*=\s*(\d+))?\s*(?:,)?\s*\}
//
// and writes the version as major.minor[.revision], the numbers as written (leading zeros
// kept). The expression is matched by hand rather than by std::regex, whose recursive
// matcher can exhaust the stack on a long file of blanks or digits.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lightroom/lr_controller_error.hpp"
#include "support/result.hpp"

namespace velora {

inline constexpr std::string_view pluginInfoFileName = "Info.lua";

// The version of the first declaration in the text; none when there is none.
[[nodiscard]] std::optional<std::string> pluginVersionDeclared(std::string_view infoText);

// The version declared by the "Info.lua" of a plug-in folder.
[[nodiscard]] Result<std::string, PluginVersionError> pluginVersion(
    const std::filesystem::path& pluginFolder);

}  // namespace velora
