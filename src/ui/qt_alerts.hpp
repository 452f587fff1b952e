#pragma once

// Thread-safety: main thread.

#include <deque>

#include "platform/alerts.hpp"

namespace velora {

// Alerts shown as application-modal message boxes.
class QtAlerts final : public Alerts {
  public:
    std::size_t runModal(const AlertRequest& alert) override;

    // The next alert is answered with this button without being shown (a scenario played in
    // the application answers its alerts in advance); answers queue up in turn.
    void queueAnswer(std::size_t buttonIndex) { answers_.push_back(buttonIndex); }

  private:
    std::deque<std::size_t> answers_;
};

}  // namespace velora
