#pragma once

// Thread-safety: main thread.

#include <utility>
#include <vector>

#include "platform/system_hot_keys.hpp"

namespace velora {

// The system-wide hot keys a test sets (none at the start).
class SimulatedSystemHotKeys final : public SystemHotKeys {
  public:
    SimulatedSystemHotKeys() = default;
    explicit SimulatedSystemHotKeys(std::vector<HotKey> hotKeys) : hotKeys_(std::move(hotKeys)) {}

    [[nodiscard]] std::vector<HotKey> enabledHotKeys() const override { return hotKeys_; }

    void setHotKeys(std::vector<HotKey> hotKeys) { hotKeys_ = std::move(hotKeys); }

  private:
    std::vector<HotKey> hotKeys_;
};

}  // namespace velora
