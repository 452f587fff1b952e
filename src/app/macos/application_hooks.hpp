#pragma once

// Thread-safety: main thread.
//
// What the application needs from AppKit that Qt does not give: the dark appearance of the
// whole application, the Dock icon's reopen (and only it, not every activation), and the
// raw "velora" URLs the system hands in. Plain C++ over an Objective-C++ implementation.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velora {

struct ApplicationHookHandlers final {
    // The Dock icon was clicked while the application runs.
    std::function<void()> reopen;
    // URLs opened in the application, as the system spelled them, in one batch.
    std::function<void(const std::vector<std::string>&)> openURLs;
};

class MacApplicationHooks final {
  public:
    // Made before the QApplication: Qt keeps the delegate set before it and hands it the
    // delegate messages it does not answer itself (the Dock reopen among them).
    MacApplicationHooks();
    ~MacApplicationHooks();
    MacApplicationHooks(const MacApplicationHooks&) = delete;
    MacApplicationHooks& operator=(const MacApplicationHooks&) = delete;

    void setHandlers(ApplicationHookHandlers handlers);

    // NSApp.appearance = the dark Aqua appearance.
    static void forceDarkAppearance();

  private:
    struct Implementation;
    Implementation* implementation_;
};

// The bundle's Resources folder; none when the executable runs outside a bundle.
[[nodiscard]] std::optional<std::filesystem::path> bundleResourceFolder();

// A text entry of the bundle's Info.plist; none when absent, empty or not text.
[[nodiscard]] std::optional<std::string> bundleInfoText(const std::string& key);

}  // namespace velora
