#include "catalogue/unicode_text.hpp"

#include <array>
#include <utility>

namespace velora {
namespace {

constexpr bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

struct Range final {
    char32_t first;
    char32_t last;
};

// Separators (Zs, Zl, Zp) and format characters (Cf) of the Basic Multilingual Plane.
constexpr std::array<Range, 22> invisibleRanges{{
    {0x0020, 0x0020},   {0x00A0, 0x00A0},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x08E2, 0x08E2},
    {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x200F},   {0x2028, 0x202F},
    {0x205F, 0x2064},   {0x2066, 0x206F},   {0x3000, 0x3000},   {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
}};

bool inRanges(char32_t codePoint, const auto& ranges) {
    for (const Range& range : ranges) {
        if (codePoint >= range.first && codePoint <= range.last) return true;
    }
    return false;
}

bool isPrivateUse(char32_t codePoint) {
    return (codePoint >= 0xE000 && codePoint <= 0xF8FF) || codePoint >= 0xF0000;
}

bool isNoncharacter(char32_t codePoint) {
    return (codePoint >= 0xFDD0 && codePoint <= 0xFDEF) || (codePoint & 0xFFFE) == 0xFFFE;
}

// Latin Extended-A alternates upper and lower case in pairs; which of the two is upper
// changes twice in the block.
char32_t upperLatinExtendedA(char32_t c) {
    if (c == 0x0131) return U'I';  // dotless i
    if (c == 0x017F) return U'S';  // long s
    const bool evenUpper = (c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
    const bool oddUpper = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
    if (evenUpper && (c % 2 == 1)) return c - 1;
    if (oddUpper && (c % 2 == 0)) return c - 1;
    return c;
}

char32_t upperGreek(char32_t c) {
    if (c == 0x03C2) return 0x03A3;  // final sigma
    if (c >= 0x03B1 && c <= 0x03C9) return c - 0x20;
    if (c == 0x03AC) return 0x0386;
    if (c >= 0x03AD && c <= 0x03AF) return c - 0x25;
    if (c == 0x03CC) return 0x038C;
    if (c == 0x03CD || c == 0x03CE) return c - 0x3F;
    return c;
}

char32_t upperSingle(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if ((c >= 0x00E0 && c <= 0x00FE) && c != 0x00F7) return c - 0x20;
    if (c == 0x00FF) return 0x0178;
    if (c == 0x00B5) return 0x039C;  // micro sign
    if (c >= 0x0100 && c <= 0x017F) return upperLatinExtendedA(c);
    if (c >= 0x03AC && c <= 0x03CE) return upperGreek(c);
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
    if (c >= 0x0561 && c <= 0x0586) return c - 0x30;
    return c;
}

}  // namespace

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1, codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, codePoint = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, codePoint = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, codePoint = lead & 0x07, minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (!isContinuation(byte)) return std::nullopt;
            codePoint = (codePoint << 6) | (byte & 0x3F);
        }
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return std::nullopt;
        out.push_back(codePoint);
        i += length;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    for (const char32_t c : codePoints) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool isNameCharacter(char32_t codePoint) {
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F)) return false;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;
    if (codePoint > 0x10FFFF) return false;
    return !inRanges(codePoint, invisibleRanges) && !isPrivateUse(codePoint) &&
           !isNoncharacter(codePoint);
}

std::u32string upperCased(std::u32string_view codePoints) {
    std::u32string out;
    for (const char32_t c : codePoints) {
        if (c == 0x00DF) {
            out += U"SS";
        } else {
            out.push_back(upperSingle(c));
        }
    }
    return out;
}

}  // namespace velora
