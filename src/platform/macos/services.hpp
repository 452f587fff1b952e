#pragma once

// Thread-safety: main thread.
//
// The updater and the crash reporter of this build: over Sparkle 2 and sentry-native when
// the build found them (CMake picks the file that defines each maker), the null ones
// otherwise. Both do nothing without their setting.

#include <memory>
#include <string>

#include "platform/crash_reporter.hpp"
#include "platform/service_settings.hpp"
#include "platform/updater.hpp"

namespace velora::macos {

[[nodiscard]] std::unique_ptr<Updater> makeUpdater(const ServiceSettings& settings);

// Where the crash reporter finds what it needs.
struct CrashReporterPaths final {
    // Where the reporter keeps what it has not sent yet.
    std::string databaseFolder;
    // The out-of-process handler that writes and sends the reports of a crash
    // (Contents/MacOS/crashpad_handler of the bundle).
    std::string handler;
};

// `release` names the version in reports ("velora@1.2.0").
[[nodiscard]] std::unique_ptr<CrashReporter> makeCrashReporter(const ServiceSettings& settings,
                                                               const std::string& release,
                                                               const CrashReporterPaths& paths);

}  // namespace velora::macos
