#include "platform/macos/cf_support.hpp"

#include <vector>

namespace velora::macos {
namespace {

constexpr int maximumDepth = 64;

std::optional<PropertyValue> numberOf(CFNumberRef number) {
    if (CFNumberIsFloatType(number)) {
        double real = 0;
        if (!CFNumberGetValue(number, kCFNumberDoubleType, &real)) return std::nullopt;
        return PropertyValue(real);
    }
    std::int64_t integer = 0;
    if (!CFNumberGetValue(number, kCFNumberSInt64Type, &integer)) return std::nullopt;
    return PropertyValue(integer);
}

std::optional<PropertyValue> propertyAt(CFTypeRef value, int depth);

std::optional<PropertyValue> arrayOf(CFArrayRef array, int depth) {
    PropertyArray items;
    const CFIndex count = CFArrayGetCount(array);
    for (CFIndex i = 0; i < count; ++i) {
        auto item = propertyAt(CFArrayGetValueAtIndex(array, i), depth + 1);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
    }
    return PropertyValue(std::move(items));
}

std::optional<PropertyValue> dictionaryOf(CFDictionaryRef dictionary, int depth) {
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(static_cast<std::size_t>(count));
    std::vector<const void*> values(static_cast<std::size_t>(count));
    if (count > 0) CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    PropertyDictionary entries;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto key = stringOf(keys[i]);
        auto item = propertyAt(values[i], depth + 1);
        if (!key || !item) return std::nullopt;
        entries.emplace(std::move(*key), std::move(*item));
    }
    return PropertyValue(std::move(entries));
}

std::optional<PropertyValue> propertyAt(CFTypeRef value, int depth) {
    if (value == nullptr || depth > maximumDepth) return std::nullopt;
    const CFTypeID type = CFGetTypeID(value);
    if (type == CFStringGetTypeID()) {
        auto text = stringOf(value);
        if (!text) return std::nullopt;
        return PropertyValue(std::move(*text));
    }
    if (type == CFBooleanGetTypeID())
        return PropertyValue(
            static_cast<bool>(CFBooleanGetValue(static_cast<CFBooleanRef>(value))));
    if (type == CFNumberGetTypeID()) return numberOf(static_cast<CFNumberRef>(value));
    if (type == CFDataGetTypeID()) {
        const auto data = static_cast<CFDataRef>(value);
        const UInt8* bytes = CFDataGetBytePtr(data);
        const CFIndex length = CFDataGetLength(data);
        if (bytes == nullptr || length <= 0) return PropertyValue(PropertyData{});
        return PropertyValue(PropertyData(bytes, bytes + length));
    }
    if (type == CFDateGetTypeID())
        return PropertyValue(PropertyDate{CFDateGetAbsoluteTime(static_cast<CFDateRef>(value))});
    if (type == CFArrayGetTypeID()) return arrayOf(static_cast<CFArrayRef>(value), depth);
    if (type == CFDictionaryGetTypeID())
        return dictionaryOf(static_cast<CFDictionaryRef>(value), depth);
    return std::nullopt;
}

CFOwned<CFTypeRef> makeArray(const PropertyArray& items) {
    CFOwned<CFMutableArrayRef> array(
        CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    if (!array) return {};
    for (const auto& item : items) {
        auto made = makeProperty(item);
        if (!made) return {};
        CFArrayAppendValue(array.get(), made.get());
    }
    return CFOwned<CFTypeRef>(array.release());
}

CFOwned<CFTypeRef> makeDictionary(const PropertyDictionary& entries) {
    CFOwned<CFMutableDictionaryRef> dictionary(CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (!dictionary) return {};
    for (const auto& [key, item] : entries) {
        auto madeKey = makeString(key);
        auto made = makeProperty(item);
        if (!madeKey || !made) return {};
        CFDictionarySetValue(dictionary.get(), madeKey.get(), made.get());
    }
    return CFOwned<CFTypeRef>(dictionary.release());
}

}  // namespace

std::optional<std::string> stringOf(CFTypeRef value) {
    if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID()) return std::nullopt;
    const auto string = static_cast<CFStringRef>(value);
    if (const char* fast = CFStringGetCStringPtr(string, kCFStringEncodingUTF8)) return fast;
    const CFIndex size =
        CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
    if (size <= 0) return std::nullopt;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    if (!CFStringGetCString(string, buffer.data(), size, kCFStringEncodingUTF8))
        return std::nullopt;
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

CFOwned<CFStringRef> makeString(std::string_view text) {
    return CFOwned<CFStringRef>(
        CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()),
                                static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false));
}

std::optional<PropertyValue> propertyOf(CFTypeRef value) {
    return propertyAt(value, 0);
}

CFOwned<CFTypeRef> makeProperty(const PropertyValue& value) {
    const auto& storage = value.storage();
    if (const auto* flag = std::get_if<bool>(&storage))
        return CFOwned<CFTypeRef>(CFRetain(*flag ? kCFBooleanTrue : kCFBooleanFalse));
    if (const auto* integer = std::get_if<std::int64_t>(&storage))
        return CFOwned<CFTypeRef>(
            CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, integer));
    if (const auto* real = std::get_if<double>(&storage))
        return CFOwned<CFTypeRef>(CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, real));
    if (const auto* text = std::get_if<std::string>(&storage))
        return CFOwned<CFTypeRef>(makeString(*text).release());
    if (const auto* data = std::get_if<PropertyData>(&storage))
        return CFOwned<CFTypeRef>(
            CFDataCreate(kCFAllocatorDefault, data->data(), static_cast<CFIndex>(data->size())));
    if (const auto* date = std::get_if<PropertyDate>(&storage))
        return CFOwned<CFTypeRef>(
            CFDateCreate(kCFAllocatorDefault, date->secondsSinceReferenceDate));
    if (const auto* array = std::get_if<PropertyArray>(&storage)) return makeArray(*array);
    if (const auto* dictionary = std::get_if<PropertyDictionary>(&storage))
        return makeDictionary(*dictionary);
    return {};
}

}  // namespace velora::macos
