#pragma once

// Thread-safety: post, postAfter and runSync may be called from any thread; the queue itself
// is made and destroyed on the GUI thread.
//
// The main queue of the Qt application: work reaches the GUI thread through its event loop.

#include <QObject>
#include <chrono>

#include "support/main_queue.hpp"

namespace velora {

class QtMainQueue final : public MainQueue {
  public:
    // Must be made on the GUI thread, after the QApplication.
    QtMainQueue();

    void post(std::function<void()> fn) override;

    // From another thread this blocks until the GUI thread has run fn; the GUI thread's event
    // loop must be running. On the GUI thread fn runs at once.
    void runSync(std::function<void()> fn) override;

    // Runs fn on the GUI thread once the delay has passed.
    void postAfter(std::chrono::milliseconds delay, std::function<void()> fn);

    [[nodiscard]] bool isMainThread() const;

  private:
    QObject context_;
};

}  // namespace velora
