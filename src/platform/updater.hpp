#pragma once

// Thread-safety: main thread.

namespace velora {

// The software updater behind "Check for Updates" (on macOS, Sparkle's standard updater
// controller when the build has it and a feed address is set).
class Updater {
  public:
    virtual ~Updater() = default;

    // Whether an updater serves this run; when not, "Check for Updates" says so.
    [[nodiscard]] virtual bool isAvailable() const = 0;

    // Looks for a new version with the updater's own user interface
    // (-[SPUStandardUpdaterController checkForUpdates:]). Does nothing when not available.
    virtual void checkForUpdates() = 0;
};

}  // namespace velora
