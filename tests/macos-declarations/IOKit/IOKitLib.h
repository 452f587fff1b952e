// Velora's own declarations of the I/O Registry calls it uses (see ../README.md).
#pragma once

#include <CoreFoundation/CoreFoundation.h>

VELORA_DECL_EXTERN_C_BEGIN

typedef int kern_return_t;
typedef unsigned int mach_port_t;
typedef mach_port_t io_object_t;
typedef io_object_t io_registry_entry_t;
typedef UInt32 IOOptionBits;

// The default main port (macOS 12 and later; the older kIOMasterPortDefault is deprecated).
extern const mach_port_t kIOMainPortDefault VELORA_DECL_AVAILABLE(12.0);

io_registry_entry_t IORegistryGetRootEntry(mach_port_t mainPort);
CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key,
                                          CFAllocatorRef allocator, IOOptionBits options);
kern_return_t IOObjectRelease(io_object_t object);

VELORA_DECL_EXTERN_C_END
