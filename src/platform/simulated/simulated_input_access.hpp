#pragma once

// Thread-safety: main thread.

#include <cstddef>
#include <optional>

#include "platform/input_access.hpp"

namespace velora {

// Input-monitoring access as a test sets it; counts every check and request.
class SimulatedInputAccess final : public InputAccess {
  public:
    explicit SimulatedInputAccess(AccessType access = AccessType::granted) : access_(access) {}

    [[nodiscard]] AccessType checkAccess() override {
        ++checks_;
        return access_;
    }

    // The system's prompt: while the answer is unknown the user's reply (answerToRequest)
    // becomes the access; a known answer is not asked again.
    bool requestAccess() override {
        ++requests_;
        if (access_ == AccessType::unknown && answerToRequest_) access_ = *answerToRequest_;
        return access_ == AccessType::granted;
    }

    [[nodiscard]] SecureInput secureInput() override { return secureInput_; }

    void setAccess(AccessType access) { access_ = access; }
    void setSecureInput(SecureInput secureInput) { secureInput_ = secureInput; }
    // What the user answers the prompt; none (the start) leaves the prompt unanswered.
    void setAnswerToRequest(std::optional<AccessType> answer) { answerToRequest_ = answer; }
    [[nodiscard]] AccessType access() const { return access_; }
    [[nodiscard]] std::size_t checkCount() const { return checks_; }
    [[nodiscard]] std::size_t requestCount() const { return requests_; }

  private:
    AccessType access_;
    std::optional<AccessType> answerToRequest_;
    SecureInput secureInput_;
    std::size_t checks_ = 0;
    std::size_t requests_ = 0;
};

}  // namespace velora
