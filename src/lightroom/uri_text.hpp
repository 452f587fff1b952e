#pragma once

// Thread-safety: pure functions; any thread.
//
// Small wrappers around uriparser shared by the command and answer URLs.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <uriparser/Uri.h>

namespace velora {

// A parsed URI reference whose text ranges point into `text`, which it owns.
class ParsedURIReference final {
  public:
    [[nodiscard]] static std::unique_ptr<ParsedURIReference> parse(std::string_view text);
    ParsedURIReference(const ParsedURIReference&) = delete;
    ParsedURIReference& operator=(const ParsedURIReference&) = delete;
    ~ParsedURIReference();

    [[nodiscard]] const UriUriA& uri() const { return uri_; }

  private:
    ParsedURIReference() = default;
    std::string text_;
    UriUriA uri_{};
};

// The text of a range; none when the range is unset (the part is absent).
[[nodiscard]] std::optional<std::string> rangeText(const UriTextRangeA& range);

// Percent-decodes text; "+" stays a plus sign. A "%" that is not followed by two hex
// digits is kept as it is (the parser has rejected those in a URL already).
[[nodiscard]] std::string percentDecode(std::string_view text);

}  // namespace velora
