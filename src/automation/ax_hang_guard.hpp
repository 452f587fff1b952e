#pragma once

// Thread-safety: one thread, for the length of one check or job (the main thread's focus
// check, or a job on the automation thread); each makes its own guard.
//
// The Accessibility calls of one action pass through this guard. An application that does
// not answer within its messaging timeout fails a call with kAXErrorCannotComplete; every
// further call would wait the whole timeout again, and the keyboard of the whole session
// waits with it. So once one call could not complete, the guard answers every later call
// of the action with the same failure at once, without asking the application. A batched
// read that answers the failure for any one of its attributes counts too, even one the
// action would not look at: an application that cannot complete part of a trip is taken to
// be one that does not answer.

#include "automation/ax_forwarding.hpp"

namespace velora {

class AXHangGuard final : public AXForwarding {
  public:
    // Making the application element and setting its timeout ask nothing of the
    // application: they pass unguarded.
    explicit AXHangGuard(Accessibility& inner) : AXForwarding(inner) {}

    // Whether a call failed with kAXErrorCannotComplete: the action has given up.
    [[nodiscard]] bool hasGivenUp() const { return givenUp_; }
    // Whether a call was refused with kAXErrorAPIDisabled: Velora is not trusted with
    // Accessibility (any more).
    [[nodiscard]] bool wasRefused() const { return refused_; }

    [[nodiscard]] Result<AXValue, AXErrorCode> copyAttributeValue(
        const AXElement& element, const std::string& attribute) override;
    [[nodiscard]] Result<std::vector<Result<AXValue, AXErrorCode>>, AXErrorCode>
    copyMultipleAttributeValues(const AXElement& element,
                                const std::vector<std::string>& attributes) override;
    [[nodiscard]] Result<std::int64_t, AXErrorCode> attributeValueCount(
        const AXElement& element, const std::string& attribute) override;
    [[nodiscard]] Result<void, AXErrorCode> setAttributeValue(const AXElement& element,
                                                              const std::string& attribute,
                                                              const AXValue& value) override;
    [[nodiscard]] Result<void, AXErrorCode> performAction(const AXElement& element,
                                                          const std::string& action) override;
    [[nodiscard]] Result<std::int32_t, AXErrorCode> processIdentifier(
        const AXElement& element) override;

  private:
    // Asks the application unless the action has given up, and notes a call that could not
    // complete.
    template <class Call>
    auto ask(Call call) -> decltype(call());

    bool givenUp_ = false;
    bool refused_ = false;
};

}  // namespace velora
