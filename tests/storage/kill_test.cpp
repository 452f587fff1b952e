// A process storing records in a loop, killed with SIGKILL at varied moments: after every
// kill the user defaults file parses, nothing was set aside and every record in it decodes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/plist/plist_user_defaults.hpp"
#include "platform/plist/property_list_codec.hpp"
#include "storage/configuration_store.hpp"
#include "support/manual_main_queue.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;

// Never returns: assigns records turn after turn, each turn written to the file.
[[noreturn]] void storeForever(const fs::path& file) {
    PlistUserDefaults defaults(file);
    ManualMainQueue queue;
    ConfigurationStore store(defaults, queue);
    for (std::int64_t round = 0;; ++round) {
        queue.post([&] {
            std::int64_t key = round % 100;
            store.registrars<LRMenuItem>().forEach([&](LRMenuItem, auto& registrar) {
                registrar.setValue(LRShortcutConfiguration{Shortcut(key++ % 128, 0x100000)});
            });
            store.registrar(LRSlider::exposure)
                .setValue({0.1 * static_cast<double>(round % 7), std::nullopt, std::nullopt});
        });
        queue.drain();
    }
}

TEST(KillTest, TheDefaultsFileSurvivesAKillAtAnyMoment) {
    auto pattern = (fs::temp_directory_path() / "velora-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const auto file = folder / "com.velora.app.plist";

    for (int attempt = 0; attempt < 24; ++attempt) {
        SCOPED_TRACE(attempt);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) storeForever(file);
        // From soon after the start (the file may not exist yet) to well into the loop,
        // at moments that fall differently into the write each time.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + attempt * 7919 % 60'000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        if (!fs::exists(file)) continue;
        PlistUserDefaults defaults(file);
        ASSERT_FALSE(defaults.movedAsideTo()) << "the file did not parse";
        for (const auto& [key, value] : defaults.allEntries()) {
            const auto* data = value.as<PropertyData>();
            ASSERT_NE(data, nullptr) << key;
            const std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
            if (key.starts_with("Slider - ")) {
                EXPECT_TRUE(fromJsonText<LRSliderConfiguration>(text)) << key;
            } else {
                EXPECT_TRUE(fromJsonText<LRShortcutConfiguration>(text)) << key;
            }
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace velora
