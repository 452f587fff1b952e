#pragma once

// Thread-safety: main thread.

#include <cstddef>
#include <vector>

#include "platform/alerts.hpp"

namespace velora {

struct ShownAlert final {
    AlertRequest alert;
    std::size_t answer = 0;
    bool operator==(const ShownAlert&) const = default;
};

// Alerts passed on to another adapter, each recorded with the button that answered it.
class RecordingAlerts final : public Alerts {
  public:
    explicit RecordingAlerts(Alerts& alerts) : alerts_(alerts) {}

    std::size_t runModal(const AlertRequest& alert) override {
        const auto answer = alerts_.runModal(alert);
        shown_.push_back({alert, answer});
        return answer;
    }

    // What was shown since the last call.
    [[nodiscard]] std::vector<ShownAlert> take() { return std::exchange(shown_, {}); }

  private:
    Alerts& alerts_;
    std::vector<ShownAlert> shown_;
};

}  // namespace velora
