#include <Carbon/Carbon.h>
#include <IOKit/IOKitLib.h>
#include <IOKit/hidsystem/IOHIDLib.h>
#include <unistd.h>

#include "platform/macos/cf_support.hpp"
#include "platform/macos/mac_system.hpp"
#include "platform/system_values.hpp"

namespace velora::macos {
namespace {

// The console users' entries of the I/O Registry's root; none when it cannot be read.
std::optional<PropertyValue> consoleUsers() {
    const io_registry_entry_t root = IORegistryGetRootEntry(kIOMainPortDefault);
    if (root == 0) return std::nullopt;
    const auto key = makeString("IOConsoleUsers");
    CFOwned<CFTypeRef> users(
        key.get() ? IORegistryEntryCreateCFProperty(root, key.get(), kCFAllocatorDefault, 0)
                  : nullptr);
    IOObjectRelease(root);
    return users.get() ? propertyOf(users.get()) : std::nullopt;
}

}  // namespace

AccessType MacInputAccess::checkAccess() {
    return accessTypeOfHIDAccess(
        static_cast<std::uint32_t>(IOHIDCheckAccess(kIOHIDRequestTypeListenEvent)));
}

bool MacInputAccess::requestAccess() {
    return IOHIDRequestAccess(kIOHIDRequestTypeListenEvent);
}

SecureInput MacInputAccess::secureInput() {
    if (!IsSecureEventInputEnabled()) return {};
    // The holder is only named by an undocumented registry entry: read it, never rely on it.
    const auto users = consoleUsers();
    return SecureInput{true,
                       users ? secureInputHolderOfConsoleUsers(*users, getuid()) : std::nullopt};
}

}  // namespace velora::macos
