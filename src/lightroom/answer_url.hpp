#pragma once

// Thread-safety: pure functions; any thread.
//
// The plug-in answers the request for the develop presets by opening
//
//   velora:developPresets?<folder>=<preset>&<folder>=<preset>...
//
// in the application: no host, the path "developPresets", one item per preset (a folder
// occurs once per preset it holds).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/plugin_query_item.hpp"
#include "lightroom/develop_preset_list.hpp"

namespace velora {

inline constexpr std::string_view answerURLScheme = "velora";
inline constexpr std::string_view developPresetsAnswerPath = "developPresets";

// A URL split into the parts the answer handler looks at, decoded.
struct ParsedURL final {
    std::string scheme;                                 // as written (URL schemes are ASCII)
    std::optional<std::string> host;                    // none without "//"
    std::string path;                                   // percent-decoded
    std::optional<std::vector<PluginQueryItem>> query;  // none without "?"; decoded items
};

// None when the text is not a URL (resolved against no base). A "+" stays a plus sign.
[[nodiscard]] std::optional<ParsedURL> parseURL(std::string_view text);

// The preset list the URL carries; none when it is not an answer with the preset list
// (another scheme, no query, a host, another path). Items without value are skipped.
[[nodiscard]] std::optional<DevelopPresetList> developPresetsFromAnswer(std::string_view url);

}  // namespace velora
