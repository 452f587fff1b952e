#include <gtest/gtest.h>

#include <thread>

#include "platform/simulated/memory_user_defaults.hpp"

namespace velora {
namespace {

struct TypedCase {
    const char* name;
    PropertyValue stored;
    std::optional<std::int64_t> integer;
    std::optional<bool> boolean;
    bool isData;
};

class UserDefaultsTypedReadTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(UserDefaultsTypedReadTest, ConvertsAsTheSystemDoes) {
    MemoryUserDefaults defaults;
    defaults.set("key", GetParam().stored);
    EXPECT_EQ(defaults.integer("key"), GetParam().integer);
    EXPECT_EQ(defaults.boolean("key"), GetParam().boolean);
    EXPECT_EQ(defaults.data("key").has_value(), GetParam().isData);
    EXPECT_EQ(defaults.value("key"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Values, UserDefaultsTypedReadTest,
    ::testing::Values(
        TypedCase{"true", PropertyValue(true), 1, true, false},
        TypedCase{"zero", PropertyValue(0), 0, false, false},
        TypedCase{"integer", PropertyValue(0x120000), 0x120000, true, false},
        TypedCase{"real", PropertyValue(2.75), 2, true, false},
        TypedCase{"negativeReal", PropertyValue(-2.75), -2, true, false},
        TypedCase{"hugeReal", PropertyValue(1e300), std::nullopt, true, false},
        TypedCase{"numberText", PropertyValue("42"), 42, std::nullopt, false},
        TypedCase{"yesText", PropertyValue("YES"), std::nullopt, true, false},
        TypedCase{"falseText", PropertyValue("false"), std::nullopt, false, false},
        TypedCase{"otherText", PropertyValue("Exposure"), std::nullopt, std::nullopt, false},
        TypedCase{"data", PropertyValue(PropertyData{1, 2}), std::nullopt, std::nullopt, true},
        TypedCase{"date", PropertyValue(PropertyDate{5}), std::nullopt, std::nullopt, false},
        TypedCase{"array", PropertyValue(PropertyArray{1}), std::nullopt, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserDefaultsStoreTest, AbsentKeysAnswerNothing) {
    MemoryUserDefaults defaults;
    EXPECT_EQ(defaults.value("missing"), std::nullopt);
    EXPECT_EQ(defaults.integer("missing"), std::nullopt);
    EXPECT_EQ(defaults.boolean("missing"), std::nullopt);
    EXPECT_EQ(defaults.data("missing"), std::nullopt);
}

TEST(UserDefaultsStoreTest, RegisteredDefaultsAnswerUntilAValueIsStoredAndAreNeverStored) {
    MemoryUserDefaults defaults;
    defaults.registerDefaults(
        {{"NSApplicationCrashOnExceptions", true}, {"SettingsTabSelection", 0}});
    defaults.set("SettingsTabSelection", 2);
    defaults.set("Settings", PropertyData{'{', '}'});

    EXPECT_EQ(defaults.boolean("NSApplicationCrashOnExceptions"), true);
    EXPECT_EQ(defaults.integer("SettingsTabSelection"), 2);
    EXPECT_EQ(defaults.allEntries(), (PropertyDictionary{{"NSApplicationCrashOnExceptions", true},
                                                         {"Settings", PropertyData{'{', '}'}},
                                                         {"SettingsTabSelection", 2}}));
    EXPECT_EQ(defaults.storedEntries(), (PropertyDictionary{{"Settings", PropertyData{'{', '}'}},
                                                            {"SettingsTabSelection", 2}}));

    defaults.remove("SettingsTabSelection");
    EXPECT_EQ(defaults.integer("SettingsTabSelection"), 0) << "the registered value shows again";
}

TEST(UserDefaultsStoreTest, EveryChangeCounts) {
    MemoryUserDefaults defaults;
    defaults.set("a", 1);
    defaults.remove("a");
    defaults.registerDefaults({{"b", 2}});
    EXPECT_EQ(defaults.changeCount(), 2u);
}

TEST(UserDefaultsStoreTest, MayBeUsedFromSeveralThreads) {
    MemoryUserDefaults defaults;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                defaults.set("key" + std::to_string(t) + "-" + std::to_string(i), i);
                (void)defaults.allEntries();
            }
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(defaults.allEntries().size(), 800u);
}

TEST(MemoryUserDefaultsTest, CountsSynchronizeAndCanFailIt) {
    MemoryUserDefaults defaults;
    EXPECT_TRUE(defaults.synchronize());
    defaults.setSynchronizeFails(true);
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(defaults.synchronizeCount(), 2u);
}

}  // namespace
}  // namespace velora
