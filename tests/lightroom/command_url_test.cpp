#include "lightroom/command_url.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "lightroom/answer_url.hpp"

namespace velora {
namespace {

using Items = std::vector<PluginQueryItem>;

struct UrlCase {
    std::string path;
    Items items;
    std::string expected;
};

TEST(CommandURL, BuildsTheCommandURLsThePluginReads) {
    const std::vector<UrlCase> cases{
        {"aspectRatio",
         {{"w", "2"}, {"h", "3"}},
         "lightroom://com.plugin.velora/aspectRatio?w=2&h=3"},
        {"aspectRatio",
         {{"w", "8.5"}, {"h", "11"}},
         "lightroom://com.plugin.velora/aspectRatio?w=8.5&h=11"},
        {"remove", {{"heal", std::nullopt}}, "lightroom://com.plugin.velora/remove?heal"},
        {"aspectRatio",
         {{"asshot", std::nullopt}},
         "lightroom://com.plugin.velora/aspectRatio?asshot"},
        {"developPresets",
         {{"Portraits", "Soft Light"}},
         "lightroom://com.plugin.velora/developPresets?Portraits=Soft%20Light"},
        {"developPresets", {}, "lightroom://com.plugin.velora/developPresets?"},
        // An empty value is not the same as no value.
        {"edit", {{"a", ""}, {"b", std::nullopt}}, "lightroom://com.plugin.velora/edit?a=&b"},
        {"developSetting",
         {{"name", "Exposure"}, {"amount", "0.1"}, {"direction", "forward"}, {"change", "0.5"}},
         "lightroom://com.plugin.velora/developSetting?name=Exposure&amount=0.1&direction=forward&"
         "change=0.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commandURL(c.path, c.items), c.expected) << c.expected;
    }
}

TEST(CommandURL, EncodesEveryReservedByteOfNamesAndValues) {
    EXPECT_EQ(percentEncodeQueryText("B&W = Mono"), "B%26W%20%3D%20Mono");
    EXPECT_EQ(percentEncodeQueryText("50% + Grain #2"), "50%25%20%2B%20Grain%20%232");
    EXPECT_EQ(percentEncodeQueryText("a/b?c"), "a%2Fb%3Fc");
    EXPECT_EQ(percentEncodeQueryText("Café"), "Caf%C3%A9");
    EXPECT_EQ(percentEncodeQueryText("~tilde_under.dot-dash"), "~tilde_under.dot-dash");
    EXPECT_EQ(percentEncodeQueryText(std::string("a\0b", 3)), "a%00b");
}

TEST(CommandURL, RefusesAPathThatIsNotAPlainPath) {
    EXPECT_EQ(commandURL("edit?x=1", {}), std::nullopt);
    EXPECT_EQ(commandURL("edit#top", {}), std::nullopt);
    EXPECT_EQ(commandURL("a b", {}), std::nullopt);
    EXPECT_EQ(commandURL("/evil.example/x", {}), std::nullopt);
}

// Names exactly as Lightroom shows them must come out of the URL as they went in.
TEST(CommandURL, RoundTripsPresetNamesThroughTheQuery) {
    const Items items{
        {"Portraits", "B&W = Mono"},
        {"Color & Tone", "50% + Grain #2"},
        {"Café Crème", "日本語のプリセット"},
        {"100%", "a+b"},
        {"x=y&z", " Leading and trailing "},
        {"Emoji 📷", "Kodak's \"Gold\" 200"},
        {"no value", std::nullopt},
        {"", "empty name"},
        {"empty value", ""},
    };
    const auto url = commandURL("developPresets", items);
    ASSERT_TRUE(url);
    const auto parsed = parseURL(*url);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->scheme, "lightroom");
    EXPECT_EQ(parsed->host, "com.plugin.velora");
    EXPECT_EQ(parsed->path, "/developPresets");
    ASSERT_TRUE(parsed->query);
    EXPECT_EQ(*parsed->query, items);
}

}  // namespace
}  // namespace velora
