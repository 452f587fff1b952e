#include "platform/macos/mac_user_defaults.hpp"

#import <Foundation/Foundation.h>

#include "platform/macos/cf_support.hpp"
#include "platform/macos/objc_support.hpp"
#include "platform/user_defaults_store.hpp"

namespace velora::macos {
namespace {

NSUserDefaults* standard() {
    return NSUserDefaults.standardUserDefaults;
}

// The entries of a domain as property values; entries that are no property value are left
// out rather than failing the whole read.
PropertyDictionary entriesOf(NSDictionary* domain) {
    PropertyDictionary entries;
    if (domain == nil) return entries;
    for (id key in domain) {
        auto name = textOf(key);
        auto value = propertyOf((__bridge CFTypeRef)domain[key]);
        if (name && value) entries.insert_or_assign(std::move(*name), std::move(*value));
    }
    return entries;
}

}  // namespace

std::optional<PropertyValue> MacUserDefaults::value(const std::string& key) const {
    @autoreleasepool {
        NSString* name = nsStringOf(key);
        if (name == nil) return std::nullopt;
        id object = [standard() objectForKey:name];
        if (object == nil) return std::nullopt;
        return propertyOf((__bridge CFTypeRef)object);
    }
}

std::optional<PropertyData> MacUserDefaults::data(const std::string& key) const {
    auto stored = value(key);
    if (!stored || !stored->is<PropertyData>()) return std::nullopt;
    return *stored->as<PropertyData>();
}

std::optional<std::int64_t> MacUserDefaults::integer(const std::string& key) const {
    auto stored = value(key);
    return stored ? integerOfProperty(*stored) : std::nullopt;
}

std::optional<bool> MacUserDefaults::boolean(const std::string& key) const {
    auto stored = value(key);
    return stored ? booleanOfProperty(*stored) : std::nullopt;
}

PropertyDictionary MacUserDefaults::allEntries() const {
    @autoreleasepool {
        PropertyDictionary entries =
            entriesOf([standard() volatileDomainForName:NSRegistrationDomain]);
        NSString* identifier = NSBundle.mainBundle.bundleIdentifier;
        if (identifier != nil) {
            for (auto& [key, stored] : entriesOf([standard() persistentDomainForName:identifier]))
                entries.insert_or_assign(key, std::move(stored));
        }
        return entries;
    }
}

void MacUserDefaults::set(const std::string& key, PropertyValue value) {
    @autoreleasepool {
        NSString* name = nsStringOf(key);
        auto made = makeProperty(value);
        // A key or value the system cannot hold is not stored (there is nothing to store).
        if (name == nil || !made) return;
        [standard() setObject:(__bridge_transfer id)made.release() forKey:name];
    }
}

void MacUserDefaults::remove(const std::string& key) {
    @autoreleasepool {
        if (NSString* name = nsStringOf(key)) [standard() removeObjectForKey:name];
    }
}

bool MacUserDefaults::synchronize() {
    return [standard() synchronize];
}

void MacUserDefaults::registerDefaults(const PropertyDictionary& defaults) {
    @autoreleasepool {
        auto made = makeProperty(PropertyValue(defaults));
        if (!made) return;
        NSDictionary* dictionary = (__bridge_transfer NSDictionary*)made.release();
        [standard() registerDefaults:dictionary];
    }
}

}  // namespace velora::macos
