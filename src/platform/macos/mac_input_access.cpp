#include <IOKit/hidsystem/IOHIDLib.h>

#include "platform/macos/mac_system.hpp"
#include "platform/system_values.hpp"

namespace velora::macos {

AccessType MacInputAccess::checkAccess() {
    return accessTypeOfHIDAccess(
        static_cast<std::uint32_t>(IOHIDCheckAccess(kIOHIDRequestTypeListenEvent)));
}

bool MacInputAccess::requestAccess() {
    return IOHIDRequestAccess(kIOHIDRequestTypeListenEvent);
}

}  // namespace velora::macos
