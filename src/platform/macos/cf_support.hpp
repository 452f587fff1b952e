#pragma once

// Thread-safety: plain functions and an owner of one reference; any thread.
//
// Core Foundation at the edge: an owner that releases exactly once, and the conversions
// between CF objects and the ports' plain values. Apple-only.

#include <CoreFoundation/CoreFoundation.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/property_value.hpp"

namespace velora::macos {

// Owns one reference (a Create/Copy result) and releases it once; null is allowed.
template <class Ref>
class CFOwned final {
  public:
    CFOwned() = default;
    explicit CFOwned(Ref ref) : ref_(ref) {}
    CFOwned(const CFOwned&) = delete;
    CFOwned& operator=(const CFOwned&) = delete;
    CFOwned(CFOwned&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
    CFOwned& operator=(CFOwned&& other) noexcept {
        if (this != &other) reset(std::exchange(other.ref_, nullptr));
        return *this;
    }
    ~CFOwned() { reset(); }

    void reset(Ref ref = nullptr) {
        if (ref_ != nullptr) CFRelease(ref_);
        ref_ = ref;
    }
    // Gives the reference up without releasing it.
    [[nodiscard]] Ref release() { return std::exchange(ref_, nullptr); }
    [[nodiscard]] Ref get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    Ref ref_ = nullptr;
};

// A CFString as UTF-8; none for null or a value that is not a string.
[[nodiscard]] std::optional<std::string> stringOf(CFTypeRef value);

// A new CFString of UTF-8 text; null when the text is not valid UTF-8.
[[nodiscard]] CFOwned<CFStringRef> makeString(std::string_view text);

// A property-list object (string, number, Boolean, data, date, array, dictionary with string
// keys) as a PropertyValue; none for anything else (or nested too deep).
[[nodiscard]] std::optional<PropertyValue> propertyOf(CFTypeRef value);

// A new property-list object; null when any part cannot be made (no partial value).
[[nodiscard]] CFOwned<CFTypeRef> makeProperty(const PropertyValue& value);

}  // namespace velora::macos
