#include <Carbon/Carbon.h>

#include <array>

#include "platform/macos/cf_support.hpp"
#include "platform/macos/mac_system.hpp"
#include "platform/system_values.hpp"

namespace velora::macos {
namespace {

// The Unicode layout data of an input source; null when it has none (some input methods).
CFDataRef layoutDataOf(TISInputSourceRef source) {
    if (source == nullptr) return nullptr;
    auto data =
        static_cast<CFTypeRef>(TISGetInputSourceProperty(source, kTISPropertyUnicodeKeyLayoutData));
    if (data == nullptr || CFGetTypeID(data) != CFDataGetTypeID()) return nullptr;
    return static_cast<CFDataRef>(data);
}

}  // namespace

std::string MacKeyboardLayout::textOfKey(std::uint16_t keyCode) const {
    CFOwned<TISInputSourceRef> source(TISCopyCurrentKeyboardLayoutInputSource());
    CFDataRef data = layoutDataOf(source.get());
    if (data == nullptr) {
        // An input method without layout data types through an ASCII-capable layout.
        source.reset(TISCopyCurrentASCIICapableKeyboardLayoutInputSource());
        data = layoutDataOf(source.get());
    }
    if (data == nullptr || CFDataGetLength(data) <= 0) return {};
    const auto* layout = reinterpret_cast<const UCKeyboardLayout*>(CFDataGetBytePtr(data));
    if (layout == nullptr) return {};

    UInt32 deadKeyState = 0;
    std::array<UniChar, 8> characters{};
    UniCharCount length = 0;
    const OSStatus status = UCKeyTranslate(layout, keyCode, kUCKeyActionDisplay, 0, LMGetKbdType(),
                                           kUCKeyTranslateNoDeadKeysMask, &deadKeyState,
                                           characters.size(), &length, characters.data());
    if (status != noErr || length == 0 || length > characters.size()) return {};
    return utf8OfUtf16(std::span<const std::uint16_t>(characters.data(), length));
}

}  // namespace velora::macos
