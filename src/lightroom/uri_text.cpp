#include "lightroom/uri_text.hpp"

#include <vector>

namespace velora {

std::unique_ptr<ParsedURIReference> ParsedURIReference::parse(std::string_view text) {
    std::unique_ptr<ParsedURIReference> parsed(new ParsedURIReference());
    parsed->text_.assign(text);
    const char* first = parsed->text_.data();
    const char* afterLast = first + parsed->text_.size();
    const char* errorPosition = nullptr;
    if (uriParseSingleUriExA(&parsed->uri_, first, afterLast, &errorPosition) != URI_SUCCESS) {
        // A failed parse leaves nothing allocated to free.
        parsed->uri_ = UriUriA{};
        return nullptr;
    }
    return parsed;
}

ParsedURIReference::~ParsedURIReference() {
    uriFreeUriMembersA(&uri_);
}

std::optional<std::string> rangeText(const UriTextRangeA& range) {
    if (range.first == nullptr) return std::nullopt;
    if (range.afterLast == nullptr || range.afterLast < range.first) return std::string();
    return std::string(range.first, range.afterLast);
}

std::string percentDecode(std::string_view text) {
    // uriparser decodes in place in a NUL-terminated buffer; "%00" becomes a NUL in the
    // middle, so the length comes from the returned end, not from strlen.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    const char* end = uriUnescapeInPlaceExA(buffer.data(), URI_FALSE, URI_BR_DONT_TOUCH);
    return std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

}  // namespace velora
