// The bundle's Info.plist template: what a Mac reads from it, checked here as a property list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/plist/property_list_codec.hpp"
#include "platform/service_settings.hpp"

namespace velora {
namespace {

const std::filesystem::path source = VELORA_SOURCE_DIR;

PropertyDictionary bundleInfo() {
    std::ifstream file(source / "resources/macos/Info.plist.in", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = parsePropertyList(text.str());
    EXPECT_TRUE(parsed.has_value()) << (parsed ? "" : parsed.error());
    return parsed.value_or(PropertyDictionary{});
}

// The text at `key`; "<none>" when there is no text there.
std::string textAt(const PropertyDictionary& info, const std::string& key) {
    auto found = info.find(key);
    const auto* text = found == info.end() ? nullptr : found->second.as<std::string>();
    return text != nullptr ? *text : "<none>";
}

TEST(BundleInfo, RegistersTheVeloraSchemeForTheApplication) {
    const auto info = bundleInfo();
    EXPECT_EQ(textAt(info, "CFBundleIdentifier"), "com.velora.app");
    EXPECT_EQ(textAt(info, "CFBundleExecutable"), "Velora");
    EXPECT_EQ(textAt(info, "CFBundlePackageType"), "APPL");

    ASSERT_TRUE(info.contains("CFBundleURLTypes"));
    const auto* types = info.at("CFBundleURLTypes").as<PropertyArray>();
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->size(), 1U);
    const auto* type = types->front().as<PropertyDictionary>();
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->contains("CFBundleURLSchemes"));
    EXPECT_EQ(type->at("CFBundleURLSchemes"), PropertyValue(PropertyArray{"velora"}));
}

TEST(BundleInfo, CarriesNoServiceAddressOfItsOwn) {
    // Filled in when the bundle is built, from settings; the template holds placeholders only.
    const auto info = bundleInfo();
    EXPECT_EQ(textAt(info, std::string(serviceKey::updateFeedURL)), "@VELORA_UPDATE_FEED_URL@");
    EXPECT_EQ(textAt(info, std::string(serviceKey::crashReporterDSN)),
              "@VELORA_CRASH_REPORTER_DSN@");
    EXPECT_EQ(textAt(info, "SUPublicEDKey"), "@VELORA_SPARKLE_PUBLIC_KEY@");
    EXPECT_NE(textAt(info, "NSAppleEventsUsageDescription"), "<none>");
}

}  // namespace
}  // namespace velora
