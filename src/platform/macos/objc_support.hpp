#pragma once

// Thread-safety: plain functions; any thread. Objective-C++ only.
//
// NSString at the edge: what the system did not return stays none.

#import <Foundation/Foundation.h>

#include <optional>
#include <string>
#include <string_view>

namespace velora::macos {

// The UTF-8 text of a string; none for nil or an object that is not a string.
inline std::optional<std::string> textOf(id object) {
    if (object == nil || ![object isKindOfClass:[NSString class]]) return std::nullopt;
    const char* utf8 = [(NSString*)object UTF8String];
    if (utf8 == nullptr) return std::nullopt;
    return std::string(utf8);
}

// A new string of UTF-8 text; nil when it is not valid UTF-8.
inline NSString* nsStringOf(std::string_view text) {
    return [[NSString alloc] initWithBytes:text.data()
                                    length:text.size()
                                  encoding:NSUTF8StringEncoding];
}

}  // namespace velora::macos
