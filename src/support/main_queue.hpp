#pragma once

// Thread-safety: post and runSync may be called from any thread.
//
// The one way to reach the main thread. Everything that decides anything runs there.

#include <functional>

namespace velora {

class MainQueue {
public:
    virtual ~MainQueue() = default;

    // Runs fn later on the main thread (dispatch_async on the main queue).
    virtual void post(std::function<void()> fn) = 0;

    // Runs fn on the main thread and waits for it (dispatch_sync on the main queue).
    // Called from the main thread itself, fn runs at once.
    virtual void runSync(std::function<void()> fn) = 0;
};

}  // namespace velora
