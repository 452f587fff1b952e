// The crash and usage reporter over sentry-native, sending to the DSN of the setting.
#include <sentry.h>

#include <filesystem>
#include <iostream>

#include "platform/macos/services.hpp"
#include "platform/null_services.hpp"

namespace velora::macos {
namespace {

class SentryCrashReporter final : public CrashReporter {
  public:
    SentryCrashReporter(std::string dsn, std::string release, CrashReporterPaths paths)
        : dsn_(std::move(dsn)), release_(std::move(release)), paths_(std::move(paths)) {}
    ~SentryCrashReporter() override {
        if (started_) sentry_close();
    }
    SentryCrashReporter(const SentryCrashReporter&) = delete;
    SentryCrashReporter& operator=(const SentryCrashReporter&) = delete;

    bool start() override {
        if (started_) return true;
        // The crashpad backend writes and sends reports from a process of its own; without
        // it a crash would go unreported, so say so rather than start half a reporter.
        std::error_code error;
        if (!std::filesystem::is_regular_file(paths_.handler, error)) {
            std::cerr << "Crash reporter not started: no crash handler at " << paths_.handler
                      << '\n';
            return false;
        }
        sentry_options_t* options = sentry_options_new();
        if (options == nullptr) return false;
        sentry_options_set_dsn(options, dsn_.c_str());
        sentry_options_set_release(options, release_.c_str());
        sentry_options_set_database_path(options, paths_.databaseFolder.c_str());
        sentry_options_set_handler_path(options, paths_.handler.c_str());
        // Sessions are the usage half: one per launch, nothing about what the user does.
        sentry_options_set_auto_session_tracking(options, 1);
        // sentry_init owns the options whatever it answers.
        started_ = sentry_init(options) == 0;
        return started_;
    }

  private:
    std::string dsn_;
    std::string release_;
    CrashReporterPaths paths_;
    bool started_ = false;
};

}  // namespace

std::unique_ptr<CrashReporter> makeCrashReporter(const ServiceSettings& settings,
                                                 const std::string& release,
                                                 const CrashReporterPaths& paths) {
    if (!settings.crashReporterDSN) return std::make_unique<NullCrashReporter>();
    return std::make_unique<SentryCrashReporter>(*settings.crashReporterDSN, release, paths);
}

}  // namespace velora::macos
