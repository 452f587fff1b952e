#include <Carbon/Carbon.h>

#include "platform/macos/cf_support.hpp"
#include "platform/macos/mac_system.hpp"
#include "platform/system_values.hpp"

namespace velora::macos {
namespace {

std::optional<std::int64_t> integerIn(CFDictionaryRef entry, CFStringRef key) {
    auto value = static_cast<CFTypeRef>(CFDictionaryGetValue(entry, key));
    if (value == nullptr || CFGetTypeID(value) != CFNumberGetTypeID()) return std::nullopt;
    std::int64_t number = 0;
    if (!CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &number))
        return std::nullopt;
    return number;
}

std::optional<bool> booleanIn(CFDictionaryRef entry, CFStringRef key) {
    auto value = static_cast<CFTypeRef>(CFDictionaryGetValue(entry, key));
    if (value == nullptr || CFGetTypeID(value) != CFBooleanGetTypeID()) return std::nullopt;
    return static_cast<bool>(CFBooleanGetValue(static_cast<CFBooleanRef>(value)));
}

}  // namespace

std::vector<HotKey> MacSystemHotKeys::enabledHotKeys() const {
    CFArrayRef array = nullptr;
    if (CopySymbolicHotKeys(&array) != noErr) {
        if (array != nullptr) CFRelease(array);
        return {};
    }
    CFOwned<CFArrayRef> owned(array);
    if (array == nullptr) return {};
    std::vector<SymbolicHotKeyEntry> entries;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        auto value = static_cast<CFTypeRef>(CFArrayGetValueAtIndex(array, i));
        if (value == nullptr || CFGetTypeID(value) != CFDictionaryGetTypeID()) continue;
        const auto entry = static_cast<CFDictionaryRef>(value);
        entries.push_back({booleanIn(entry, kHISymbolicHotKeyEnabled),
                           integerIn(entry, kHISymbolicHotKeyCode),
                           integerIn(entry, kHISymbolicHotKeyModifiers)});
    }
    return velora::enabledHotKeys(entries);
}

}  // namespace velora::macos
