// Velora's own declarations of the HID access check it uses (see ../../README.md).
#pragma once

#include <CoreFoundation/CoreFoundation.h>

VELORA_DECL_EXTERN_C_BEGIN

VELORA_DECL_ENUM(uint32_t, IOHIDRequestType) {
    kIOHIDRequestTypePostEvent = 0,
    kIOHIDRequestTypeListenEvent = 1,
};

VELORA_DECL_ENUM(uint32_t, IOHIDAccessType) {
    kIOHIDAccessTypeGranted = 0,
    kIOHIDAccessTypeDenied = 1,
    kIOHIDAccessTypeUnknown = 2,
};

IOHIDAccessType IOHIDCheckAccess(IOHIDRequestType requestType);
bool IOHIDRequestAccess(IOHIDRequestType requestType);

VELORA_DECL_EXTERN_C_END
