#pragma once

// Thread-safety: one thread, for the length of one job (each key's action makes its own).
//
// The answers Lightroom gave during one key press, so that no attribute of an element is
// asked for twice in that press: two lookups that walk the same panel (a transform slider
// and the constrain-crop checkbox), or the menu bar read by both plug-in route checks, pay
// for it once. The memo lives only as long as the action: every key press reads Lightroom
// afresh. Anything written or pressed may change what Lightroom shows, so it forgets
// everything then.

#include <map>
#include <string>
#include <unordered_map>

#include "automation/ax_forwarding.hpp"

namespace velora {

class AXReadMemo final : public AXForwarding {
  public:
    explicit AXReadMemo(Accessibility& inner) : AXForwarding(inner) {}

    // Answered from the memo when every attribute asked for was answered before; otherwise
    // all are asked for in one trip. A batched call the element cannot answer at all is not
    // kept; a single read's answer is kept whatever it was.
    [[nodiscard]] Result<AXValue, AXErrorCode> copyAttributeValue(
        const AXElement& element, const std::string& attribute) override;
    [[nodiscard]] Result<std::vector<Result<AXValue, AXErrorCode>>, AXErrorCode>
    copyMultipleAttributeValues(const AXElement& element,
                                const std::vector<std::string>& attributes) override;
    // The length of a list already in hand; anything else is asked for.
    [[nodiscard]] Result<std::int64_t, AXErrorCode> attributeValueCount(
        const AXElement& element, const std::string& attribute) override;
    [[nodiscard]] Result<void, AXErrorCode> setAttributeValue(const AXElement& element,
                                                              const std::string& attribute,
                                                              const AXValue& value) override;
    [[nodiscard]] Result<void, AXErrorCode> performAction(const AXElement& element,
                                                          const std::string& action) override;

  private:
    using Answers = std::map<std::string, Result<AXValue, AXErrorCode>, std::less<>>;

    [[nodiscard]] const Result<AXValue, AXErrorCode>* known(const AXElement& element,
                                                            const std::string& attribute) const;

    std::unordered_map<std::uint64_t, Answers> answers_;  // by element id
};

}  // namespace velora
