#pragma once

// Thread-safety: pure functions; any thread.
//
// The little Unicode the key names need, without a Unicode library: UTF-8 decoding, the
// question whether a character can name a key, and upper-casing for the scripts keyboard
// layouts produce letters in.

#include <optional>
#include <string>
#include <string_view>

namespace velora {

// The code points of `text`; none when it is not valid UTF-8.
[[nodiscard]] std::optional<std::u32string> decodeUtf8(std::string_view text);
[[nodiscard]] std::string encodeUtf8(std::u32string_view codePoints);

// True for letters, marks, digits, punctuation and symbols; false for what else a layout
// can produce: control characters, blanks and other separators, invisible format
// characters, private-use characters (the function-key characters among them),
// surrogates and noncharacters.
[[nodiscard]] bool isNameCharacter(char32_t codePoint);

// Upper-cases Latin (ASCII, Latin-1, Latin Extended-A), Greek, Cyrillic and Armenian
// letters; "ß" becomes "SS". Other characters are left as they are.
[[nodiscard]] std::u32string upperCased(std::u32string_view codePoints);

}  // namespace velora
