#include "platform/accessibility.hpp"

#include <array>
#include <utility>

namespace velora {

namespace {

constexpr std::array<std::pair<AXErrorCode, const char*>, 16> errorNames{{
    {axError::success, "kAXErrorSuccess"},
    {axError::failure, "kAXErrorFailure"},
    {axError::illegalArgument, "kAXErrorIllegalArgument"},
    {axError::invalidUIElement, "kAXErrorInvalidUIElement"},
    {axError::invalidUIElementObserver, "kAXErrorInvalidUIElementObserver"},
    {axError::cannotComplete, "kAXErrorCannotComplete"},
    {axError::attributeUnsupported, "kAXErrorAttributeUnsupported"},
    {axError::actionUnsupported, "kAXErrorActionUnsupported"},
    {axError::notificationUnsupported, "kAXErrorNotificationUnsupported"},
    {axError::notImplemented, "kAXErrorNotImplemented"},
    {axError::notificationAlreadyRegistered, "kAXErrorNotificationAlreadyRegistered"},
    {axError::notificationNotRegistered, "kAXErrorNotificationNotRegistered"},
    {axError::apiDisabled, "kAXErrorAPIDisabled"},
    {axError::noValue, "kAXErrorNoValue"},
    {axError::parameterizedAttributeUnsupported, "kAXErrorParameterizedAttributeUnsupported"},
    {axError::notEnoughPrecision, "kAXErrorNotEnoughPrecision"},
}};

}  // namespace

const char* axErrorName(AXErrorCode code) {
    for (const auto& [value, name] : errorNames) {
        if (value == code) return name;
    }
    return "";
}

}  // namespace velora
