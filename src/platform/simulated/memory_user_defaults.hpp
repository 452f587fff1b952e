#pragma once

// Thread-safety: any thread.

#include <atomic>
#include <cstddef>

#include "platform/user_defaults_store.hpp"

namespace velora {

// User defaults kept in memory only; counts synchronize calls, which can be made to fail.
class MemoryUserDefaults final : public UserDefaultsStore {
  public:
    using UserDefaultsStore::UserDefaultsStore;

    bool synchronize() override {
        ++synchronizations_;
        return !synchronizeFails_;
    }

    void setSynchronizeFails(bool fails) { synchronizeFails_ = fails; }
    [[nodiscard]] std::size_t synchronizeCount() const { return synchronizations_; }

  private:
    std::atomic<std::size_t> synchronizations_{0};
    std::atomic<bool> synchronizeFails_{false};
};

}  // namespace velora
