#include "support/version_order.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velora {
namespace {

std::string orderText(std::weak_ordering order) {
    if (order < 0) return "<";
    if (order > 0) return ">";
    return "=";
}

struct VersionCase {
    std::string left;
    std::string expected;  // "<", "=" or ">"
    std::string right;
};

// Each case is checked both ways round, so the order is also antisymmetric.
TEST(CompareVersions, OrdersComponentsAsNumbersAndFallsBackToTextOrder) {
    const std::vector<VersionCase> cases{
        {"14.3", "=", "14.3"},
        {"14.10", ">", "14.3"},
        {"9.0", "<", "14.3"},
        {"1.10", ">", "1.9"},
        {"1.0.10", ">", "1.0.9"},
        {"14.3.1", ">", "14.3"},
        {"14.3.0", "=", "14.3"},
        {"14", "=", "14.0.0"},
        {"15", ">", "14.99"},
        {"014.03", "=", "14.3"},
        {"0", "=", "000"},
        {"123456789012345678901234567890.1", ">", "123456789012345678901234567889.9"},
        {"99999999999999999999", ">", "9"},
        // A component that is not a number: the rest of the texts decides.
        {"15.0 beta", ">", "14.3"},
        {"14.3b", ">", "14.3"},
        {"14.3b", "<", "14.4"},
        {"14.3b", "<", "14.3c"},
        {"14.3b.9", "=", "14.3b.9"},
        {"14.3-1", ">", "14.3"},
        {"14..3", "<", "14.3"},
        {" 14.3", "<", "14.3"},
        {"abc", ">", "14.3"},
        {"", "<", "14.3"},
        {"", "=", ""},
        {"14.3", "<", "14.3 "},
    };
    for (const auto& [left, expected, right] : cases) {
        EXPECT_EQ(orderText(compareVersions(left, right)), expected) << left << " vs " << right;
        const std::string reversed = expected == "<" ? ">" : expected == ">" ? "<" : "=";
        EXPECT_EQ(orderText(compareVersions(right, left)), reversed) << right << " vs " << left;
    }
}

}  // namespace
}  // namespace velora
