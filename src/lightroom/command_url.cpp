#include "lightroom/command_url.hpp"

#include <vector>

#include "lightroom/uri_text.hpp"

namespace velora {

namespace {

// "/" + path read as a URI reference must be nothing but a path.
bool isPlainPath(std::string_view path) {
    const auto parsed = ParsedURIReference::parse("/" + std::string(path));
    if (!parsed) return false;
    const UriUriA& uri = parsed->uri();
    return uri.scheme.first == nullptr && uri.hostText.first == nullptr &&
           uri.query.first == nullptr && uri.fragment.first == nullptr;
}

}  // namespace

std::string percentEncodeQueryText(std::string_view text) {
    // uriparser stops at a NUL byte, so the text is escaped piece by piece around them.
    std::string encoded;
    std::vector<char> out;
    while (true) {
        const auto nul = text.find('\0');
        const auto piece = text.substr(0, nul);
        // At most three characters per byte, plus the terminator uriparser writes.
        out.assign(piece.size() * 3 + 1, '\0');
        const char* end = uriEscapeExA(piece.data(), piece.data() + piece.size(), out.data(),
                                       URI_FALSE, URI_FALSE);
        encoded.append(out.data(), static_cast<std::size_t>(end - out.data()));
        if (nul == std::string_view::npos) return encoded;
        encoded += "%00";
        text.remove_prefix(nul + 1);
    }
}

std::optional<std::string> commandURL(std::string_view path,
                                      std::span<const PluginQueryItem> items) {
    if (!isPlainPath(path)) return std::nullopt;
    std::string url;
    url.append(commandURLScheme).append("://").append(commandURLHost).append("/").append(path);
    url.push_back('?');
    bool first = true;
    for (const auto& item : items) {
        if (!first) url.push_back('&');
        first = false;
        url += percentEncodeQueryText(item.name);
        if (item.value) url.append("=").append(percentEncodeQueryText(*item.value));
    }
    if (!ParsedURIReference::parse(url)) return std::nullopt;
    return url;
}

bool openCommandURL(Workspace& workspace, const std::string& bundlePath, std::string_view path,
                    std::span<const PluginQueryItem> items) {
    const auto url = commandURL(path, items);
    if (!url) return false;
    const OpenOptions options{.activates = false, .hides = false, .addsToRecentItems = false};
    return workspace.openURL(*url, bundlePath, options);
}

}  // namespace velora
