#include "lightroom/plugin_version.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>

namespace velora {

namespace {

// The Unicode space separators "\s" matches besides tab, line feed, form feed, carriage
// return and space, as UTF-8. A vertical tab is not one of them.
constexpr std::array<std::string_view, 18> unicodeSpaces{
    "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
    "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
    "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

// A position in the text that only moves forward. Every step of the expression is greedy
// and no later step can use what an earlier one took, so no backtracking is needed except
// for the optional revision group.
class Cursor final {
  public:
    Cursor(std::string_view text, std::size_t position) : text_(text), position_(position) {}

    bool literal(std::string_view expected) {
        if (text_.substr(position_, expected.size()) != expected) return false;
        position_ += expected.size();
        return true;
    }

    void skipBlanks() {
        while (blank()) {
        }
    }

    std::optional<std::string_view> digits() {
        const std::size_t start = position_;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            ++position_;
        }
        if (position_ == start) return std::nullopt;
        return text_.substr(start, position_ - start);
    }

    // "\s*=\s*": the blanks around an equals sign.
    bool equalsSign() {
        skipBlanks();
        if (!literal("=")) return false;
        skipBlanks();
        return true;
    }

  private:
    bool blank() {
        if (position_ >= text_.size()) return false;
        const char c = text_[position_];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            ++position_;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x80) return false;
        return std::ranges::any_of(unicodeSpaces,
                                   [&](std::string_view space) { return literal(space); });
    }

    std::string_view text_;
    std::size_t position_;
};

// "\s*(?:,)?\s*\}"
bool closingBrace(Cursor cursor) {
    cursor.skipBlanks();
    cursor.literal(",");
    cursor.skipBlanks();
    return cursor.literal("}");
}

// ",\s*revision\s*=\s*(\d+)" followed by the closing brace.
std::optional<std::string_view> revisionAndBrace(Cursor cursor) {
    if (!cursor.literal(",")) return std::nullopt;
    cursor.skipBlanks();
    if (!cursor.literal("revision") || !cursor.equalsSign()) return std::nullopt;
    auto revision = cursor.digits();
    if (!revision || !closingBrace(cursor)) return std::nullopt;
    return revision;
}

std::optional<std::string> versionAt(std::string_view text, std::size_t position) {
    Cursor cursor(text, position);
    if (!cursor.literal("VERSION") || !cursor.equalsSign() || !cursor.literal("{")) {
        return std::nullopt;
    }
    cursor.skipBlanks();
    if (!cursor.literal("major") || !cursor.equalsSign()) return std::nullopt;
    const auto major = cursor.digits();
    if (!major || !cursor.literal(",")) return std::nullopt;
    cursor.skipBlanks();
    if (!cursor.literal("minor") || !cursor.equalsSign()) return std::nullopt;
    const auto minor = cursor.digits();
    if (!minor) return std::nullopt;
    std::string version = std::string(*major) + "." + std::string(*minor);
    if (const auto revision = revisionAndBrace(cursor))
        return version + "." + std::string(*revision);
    if (closingBrace(cursor)) return version;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> pluginVersionDeclared(std::string_view infoText) {
    for (auto position = infoText.find("VERSION"); position != std::string_view::npos;
         position = infoText.find("VERSION", position + 1)) {
        if (auto version = versionAt(infoText, position)) return version;
    }
    return std::nullopt;
}

Result<std::string, PluginVersionError> pluginVersion(const std::filesystem::path& pluginFolder) {
    const auto file = pluginFolder / pluginInfoFileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
        return fail(PluginVersionError(error));
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return fail(PluginVersionError(std::make_error_code(std::errc::io_error)));
    std::ostringstream contents;
    contents << stream.rdbuf();
    if (stream.bad()) return fail(PluginVersionError(std::make_error_code(std::errc::io_error)));
    auto version = pluginVersionDeclared(contents.view());
    if (!version) return fail(PluginVersionError(LRControllerError::pluginVersionExtractionFailed));
    return std::move(*version);
}

}  // namespace velora
