// The plug-in version reader on arbitrary Info.lua text. Besides not crashing or running out
// of stack on long runs of blanks and digits, it must agree with the declaration's regular
// expression wherever std::regex reads "\s" the same way (no vertical tab, ASCII only) and
// the text is short enough for std::regex's recursive matcher.

#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include "lightroom/plugin_version.hpp"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

std::optional<std::string> byRegex(const std::string& text) {
    static const std::regex declaration(
        R"(VERSION\s*=\s*\{\s*major\s*=\s*(\d+),\s*minor\s*=\s*(\d+)(?:,\s*revision\s*=\s*(\d+))?\s*(?:,)?\s*\})");
    std::smatch match;
    if (!std::regex_search(text, match, declaration)) return std::nullopt;
    std::string version = match[1].str() + "." + match[2].str();
    if (match[3].matched) version += "." + match[3].str();
    return version;
}

bool regexComparable(const std::string& text) {
    if (text.size() > 512) return false;
    for (const unsigned char c : text) {
        if (c == '\v' || c >= 0x80 || c == '\0') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto version = velora::pluginVersionDeclared(text);
    if (version) {
        check(!version->empty() && version->size() <= size);
        for (const char c : *version) check(c == '.' || (c >= '0' && c <= '9'));
    }
    if (regexComparable(text)) check(version == byRegex(text));
    return 0;
}
