#include <gtest/gtest.h>

#include "platform/null_services.hpp"
#include "platform/service_settings.hpp"
#include "platform/simulated/memory_user_defaults.hpp"

namespace velora {
namespace {

TEST(ServiceAddresses, OnlyHttpsWithAHost) {
    struct Case {
        const char* text;
        bool secure;
    };
    const Case cases[] = {
        {"https://updates.velora.app/appcast.xml", true},
        {"https://0123abcd@o1.ingest.example.com/42", true},
        {"https://host:8443/feed", true},
        {"http://updates.velora.app/appcast.xml", false},
        {"HTTPS://upper.example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://key@/42", false},
        {"https://:443/", false},
        {"https://host/with space", false},
        {"https://host/\nnext", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSecureServiceAddress(c.text), c.secure) << c.text;
}

TEST(ServiceSettingsTest, ReadsStoredOverRegisteredAndDropsWhatIsNotAnAddress) {
    MemoryUserDefaults defaults;
    EXPECT_EQ(readServiceSettings(defaults), ServiceSettings{});

    defaults.registerDefaults({{std::string(serviceKey::updateFeedURL), "https://a.example/feed"},
                               {std::string(serviceKey::crashReporterDSN), ""}});
    EXPECT_EQ(readServiceSettings(defaults),
              (ServiceSettings{"https://a.example/feed", std::nullopt}));

    defaults.set(std::string(serviceKey::updateFeedURL), "https://b.example/feed");
    defaults.set(std::string(serviceKey::crashReporterDSN), PropertyValue(42));
    EXPECT_EQ(readServiceSettings(defaults),
              (ServiceSettings{"https://b.example/feed", std::nullopt}));

    defaults.set(std::string(serviceKey::updateFeedURL), "http://b.example/feed");
    defaults.set(std::string(serviceKey::crashReporterDSN), "https://k@o1.example/7");
    EXPECT_EQ(readServiceSettings(defaults),
              (ServiceSettings{std::nullopt, "https://k@o1.example/7"}));
}

TEST(NullServices, SayTheyServeNothing) {
    NullUpdater updater;
    NullCrashReporter reporter;
    EXPECT_FALSE(updater.isAvailable());
    updater.checkForUpdates();
    EXPECT_FALSE(reporter.start());
}

}  // namespace
}  // namespace velora
