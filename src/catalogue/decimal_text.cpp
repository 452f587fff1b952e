#include "catalogue/decimal_text.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace velora {

std::string decimalText(double value) {
    // Fixed notation of the largest double needs 309 digits before the point.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    std::string text(buffer.data(), error == std::errc{} ? end : buffer.data());
    if (std::isfinite(value) && text.find('.') == std::string::npos) text += ".0";
    return text;
}

}  // namespace velora
