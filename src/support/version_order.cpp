#include "support/version_order.hpp"

#include <algorithm>
#include <vector>

namespace velora {

namespace {

// One component of a version text and where it starts in that text.
struct Component final {
    std::string_view text;
    std::size_t start = 0;
};

std::vector<Component> components(std::string_view version) {
    std::vector<Component> result;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        if (dot == std::string_view::npos) {
            result.push_back({version.substr(start), start});
            return result;
        }
        result.push_back({version.substr(start, dot - start), start});
        start = dot + 1;
    }
}

bool isNumber(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view withoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// Two plain numbers of any length: the one with more significant digits is larger, and
// numbers of the same length order as their digits do.
std::weak_ordering compareNumbers(std::string_view left, std::string_view right) {
    left = withoutLeadingZeros(left);
    right = withoutLeadingZeros(right);
    if (left.size() != right.size()) return left.size() <=> right.size();
    return left.compare(right) <=> 0;
}

}  // namespace

std::weak_ordering compareVersions(std::string_view left, std::string_view right) {
    const auto leftComponents = components(left);
    const auto rightComponents = components(right);
    const std::size_t count = std::max(leftComponents.size(), rightComponents.size());
    for (std::size_t index = 0; index < count; ++index) {
        const bool leftPresent = index < leftComponents.size();
        const bool rightPresent = index < rightComponents.size();
        const std::string_view leftText = leftPresent ? leftComponents[index].text : "0";
        const std::string_view rightText = rightPresent ? rightComponents[index].text : "0";
        if (!isNumber(leftText) || !isNumber(rightText)) {
            const auto leftRest = leftPresent ? left.substr(leftComponents[index].start) : "";
            const auto rightRest = rightPresent ? right.substr(rightComponents[index].start) : "";
            return leftRest.compare(rightRest) <=> 0;
        }
        if (const auto order = compareNumbers(leftText, rightText); order != 0) return order;
    }
    return std::weak_ordering::equivalent;
}

}  // namespace velora
