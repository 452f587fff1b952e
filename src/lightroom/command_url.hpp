#pragma once

// Thread-safety: pure functions, and openCommandURL; any thread.
//
// The command URLs Velora opens in Lightroom for the companion plug-in:
//
//   lightroom://com.plugin.velora/<path>?<name>=<value>&<name>...
//
// Every byte of a name or value outside the unreserved characters (A-Z a-z 0-9 - . _ ~) is
// percent-encoded, "&", "=", "+", "#", "%" and blanks included, so a preset named
// "B&W = Mono" reaches the plug-in exactly as Lightroom names it. An item without value is
// written as its name alone, which the plug-in reads differently from an empty value.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/plugin_query_item.hpp"
#include "platform/workspace.hpp"

namespace velora {

inline constexpr std::string_view commandURLScheme = "lightroom";
inline constexpr std::string_view commandURLHost = "com.plugin.velora";

// The text percent-encoded for a query name or value.
[[nodiscard]] std::string percentEncodeQueryText(std::string_view text);

// The command URL, or none when "/" + path is not a plain URL path (it would carry a query,
// a fragment or characters a URL cannot hold).
[[nodiscard]] std::optional<std::string> commandURL(std::string_view path,
                                                    std::span<const PluginQueryItem> items);

// Opens the command URL in the Lightroom Classic application at `bundlePath`, without
// activating it. False when nothing was sent: no URL, or no application there. Safe from
// any thread the workspace may be called on (the automation thread among them).
[[nodiscard]] bool openCommandURL(Workspace& workspace, const std::string& bundlePath,
                                  std::string_view path, std::span<const PluginQueryItem> items);

}  // namespace velora
