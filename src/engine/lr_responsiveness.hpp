#pragma once

// Thread-safety: every member may be called from any thread (a mutex guards the marks).
// The main thread reads the marks at every bound key; the automation thread sets and
// clears them.
//
// Which Lightroom processes are marked as not responding. A call that ends with
// kAXErrorCannotComplete marks its process; while it is marked, its bound keys are
// swallowed at once without asking it anything, so a hung Lightroom costs one messaging
// timeout per hang, not one per key. A probe on the automation thread clears the mark once
// the process answers again.

#include <cstdint>
#include <mutex>
#include <set>

namespace velora {

class LRResponsiveness final {
  public:
    [[nodiscard]] bool isMarked(std::int32_t processIdentifier) const {
        std::lock_guard lock(mutex_);
        return marked_.contains(processIdentifier);
    }
    // True when the process was not marked yet (whoever marks it first starts the probe).
    bool mark(std::int32_t processIdentifier) {
        std::lock_guard lock(mutex_);
        return marked_.insert(processIdentifier).second;
    }
    void clear(std::int32_t processIdentifier) {
        std::lock_guard lock(mutex_);
        marked_.erase(processIdentifier);
    }

  private:
    mutable std::mutex mutex_;
    std::set<std::int32_t> marked_;
};

}  // namespace velora
