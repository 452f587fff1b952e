#pragma once

// Thread-safety: main thread.

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/alerts.hpp"

namespace velora {

// Alerts that never block: each answers the next queued button index (the first button
// when none is queued) and is recorded.
class SimulatedAlerts final : public Alerts {
  public:
    std::size_t runModal(const AlertRequest& alert) override {
        shown_.push_back(alert);
        if (answers_.empty()) return 0;
        const auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    void queueAnswer(std::size_t buttonIndex) { answers_.push_back(buttonIndex); }
    [[nodiscard]] const std::vector<AlertRequest>& shown() const { return shown_; }
    [[nodiscard]] std::size_t pendingAnswers() const { return answers_.size(); }
    void clearShown() { shown_.clear(); }

  private:
    std::deque<std::size_t> answers_;
    std::vector<AlertRequest> shown_;
};

}  // namespace velora
