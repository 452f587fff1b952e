#pragma once

// Thread-safety: main thread.
//
// The updater and the crash reporter of a build that has neither (every build without
// Sparkle or sentry-native, and the simulated desktop).

#include "platform/crash_reporter.hpp"
#include "platform/updater.hpp"

namespace velora {

class NullUpdater final : public Updater {
  public:
    [[nodiscard]] bool isAvailable() const override { return false; }
    void checkForUpdates() override {}
};

class NullCrashReporter final : public CrashReporter {
  public:
    bool start() override { return false; }
};

}  // namespace velora
