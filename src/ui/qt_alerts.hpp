#pragma once

// Thread-safety: main thread.

#include "platform/alerts.hpp"

namespace velora {

// Alerts shown as application-modal message boxes.
class QtAlerts final : public Alerts {
  public:
    std::size_t runModal(const AlertRequest& alert) override;
};

}  // namespace velora
