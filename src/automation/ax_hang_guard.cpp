#include "automation/ax_hang_guard.hpp"

namespace velora {

template <class Call>
auto AXHangGuard::ask(Call call) -> decltype(call()) {
    if (givenUp_) return fail(axError::cannotComplete);
    auto answer = call();
    if (!answer && answer.error() == axError::cannotComplete) givenUp_ = true;
    if (!answer && answer.error() == axError::apiDisabled) refused_ = true;
    return answer;
}

Result<AXValue, AXErrorCode> AXHangGuard::copyAttributeValue(const AXElement& element,
                                                             const std::string& attribute) {
    return ask([&] { return inner().copyAttributeValue(element, attribute); });
}

Result<std::vector<Result<AXValue, AXErrorCode>>, AXErrorCode>
AXHangGuard::copyMultipleAttributeValues(const AXElement& element,
                                         const std::vector<std::string>& attributes) {
    auto answer = ask([&] { return inner().copyMultipleAttributeValues(element, attributes); });
    // The application may also answer one attribute with the failure.
    if (answer) {
        for (const auto& value : *answer) {
            if (!value && value.error() == axError::cannotComplete) givenUp_ = true;
        }
    }
    return answer;
}

Result<std::int64_t, AXErrorCode> AXHangGuard::attributeValueCount(const AXElement& element,
                                                                   const std::string& attribute) {
    return ask([&] { return inner().attributeValueCount(element, attribute); });
}

Result<void, AXErrorCode> AXHangGuard::setAttributeValue(const AXElement& element,
                                                         const std::string& attribute,
                                                         const AXValue& value) {
    return ask([&] { return inner().setAttributeValue(element, attribute, value); });
}

Result<void, AXErrorCode> AXHangGuard::performAction(const AXElement& element,
                                                     const std::string& action) {
    return ask([&] { return inner().performAction(element, action); });
}

Result<std::int32_t, AXErrorCode> AXHangGuard::processIdentifier(const AXElement& element) {
    return ask([&] { return inner().processIdentifier(element); });
}

}  // namespace velora
