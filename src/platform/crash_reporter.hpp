#pragma once

// Thread-safety: main thread.

namespace velora {

// The crash and usage reporter started at launch (on macOS, sentry-native when the build
// has it and a DSN is set).
class CrashReporter {
  public:
    virtual ~CrashReporter() = default;

    // Starts reporting crashes and sessions (sentry_init). False when nothing was started:
    // no reporter in this build, no DSN set, or the reporter refused to start.
    virtual bool start() = 0;
};

}  // namespace velora
