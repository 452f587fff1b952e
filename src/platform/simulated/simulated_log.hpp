#pragma once

// Thread-safety: any thread.

#include <mutex>
#include <string>
#include <vector>

#include "platform/log.hpp"

namespace velora {

struct LogLine final {
    LogLevel level = LogLevel::standard;
    std::string message;
    bool operator==(const LogLine&) const = default;
};

// A log handle that records its lines. Levels below the minimum are not enabled and not
// recorded (the start: every level from debug up is enabled).
class SimulatedLog final : public Log {
  public:
    explicit SimulatedLog(LogCategory category = {}) : category_(category) {}

    [[nodiscard]] bool isEnabled(LogLevel level) const override {
        std::lock_guard lock(mutex_);
        return level >= minimum_;
    }

    void write(LogLevel level, std::string_view message) override {
        std::lock_guard lock(mutex_);
        if (level >= minimum_) lines_.push_back({level, std::string(message)});
    }

    void setMinimumLevel(LogLevel level) {
        std::lock_guard lock(mutex_);
        minimum_ = level;
    }
    [[nodiscard]] std::vector<LogLine> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    [[nodiscard]] LogCategory category() const { return category_; }

  private:
    mutable std::mutex mutex_;
    LogCategory category_;
    LogLevel minimum_ = LogLevel::debug;
    std::vector<LogLine> lines_;
};

}  // namespace velora
