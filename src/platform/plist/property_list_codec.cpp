#include "platform/plist/property_list_codec.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/plist/plist_handle.hpp"

namespace velora {

namespace {

// The 32-bit date calls: the only ones libplist 2.2 has, and the only ones that carry
// microseconds in later versions, which mark them deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void dateParts(plist_t node, std::int32_t& seconds, std::int32_t& microseconds) {
    plist_get_date_val(node, &seconds, &microseconds);
}
plist_t newDate(std::int32_t seconds, std::int32_t microseconds) {
    return plist_new_date(seconds, microseconds);
}
#pragma GCC diagnostic pop

// The 32-bit call answers whole seconds cut toward zero and the microseconds as a magnitude:
// -100.25 reads as -100 and 250000. Between -1 and 1 the sign is lost.
std::optional<PropertyDate> dateOfParts(std::int64_t whole, std::int32_t microseconds) {
    if (microseconds == 0) return PropertyDate{static_cast<double>(whole)};
    if (whole == 0) return std::nullopt;
    const double fraction = std::abs(microseconds) / 1e6;
    return PropertyDate{whole < 0 ? static_cast<double>(whole) - fraction
                                  : static_cast<double>(whole) + fraction};
}

bool isNegativeInteger(plist_t node) {
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &raw, &length);
    const std::string xml(raw ? raw : "", raw ? length : 0);
    plist_to_xml_free(raw);
    return xml.find("<integer>-") != std::string::npos;
}

#ifdef VELORA_HAVE_PLIST_UNIX_DATE
// Seconds from 1 January 1970 to 1 January 2001, the reference date of property lists.
constexpr std::int64_t unixSecondsAt2001 = 978307200;

// libplist 2.3 and later keep a date as a real and read its whole seconds in 64 bits; the
// microseconds come only from the 32-bit call.
std::optional<PropertyDate> dateOfPlist(plist_t node) {
    std::int64_t unixSeconds = 0;
    plist_get_unix_date_val(node, &unixSeconds);
    const std::int64_t whole = unixSeconds - unixSecondsAt2001;  // toward zero
    std::int32_t seconds = 0;
    std::int32_t microseconds = 0;
    dateParts(node, seconds, microseconds);
    // Beyond 32 bits the two calls may disagree about the seconds: a fraction is then
    // no date of ours.
    if (microseconds != 0 && seconds != whole) return std::nullopt;
    return dateOfParts(whole, microseconds);
}

PlistPtr plistOfWholeDate(double seconds) {
    const auto whole = std::trunc(seconds);
    if (whole == seconds) {
        return PlistPtr(plist_new_unix_date(static_cast<std::int64_t>(whole) + unixSecondsAt2001));
    }
    return nullptr;  // fractions go through the 32-bit call below
}
#else
// libplist 2.2 reads a date in 32 bits and pins whatever lies outside to a limit: a date at
// either limit may be anything beyond it, so it is no date of ours.
std::optional<PropertyDate> dateOfPlist(plist_t node) {
    std::int32_t seconds = 0;
    std::int32_t microseconds = 0;
    dateParts(node, seconds, microseconds);
    if (seconds == std::numeric_limits<std::int32_t>::min() ||
        seconds == std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return dateOfParts(seconds, microseconds);
}

PlistPtr plistOfWholeDate(double) {
    return nullptr;
}
#endif

Result<PropertyValue, std::string> convert(plist_t node, const std::string& where,
                                           std::size_t depth, const PropertyListLimits& limits);

Result<PropertyValue, std::string> fromDictionary(plist_t node, const std::string& where,
                                                  std::size_t depth,
                                                  const PropertyListLimits& limits) {
    PropertyDictionary dictionary;
    std::optional<std::string> failure;
    forEachDictionaryEntry(node, [&](std::string_view key, plist_t item) {
        auto value = convert(item, where + "/" + std::string(key), depth, limits);
        if (!value) {
            failure = std::move(value.error());
            return false;
        }
        dictionary.insert_or_assign(std::string(key), std::move(*value));
        return true;
    });
    if (failure) return fail(std::move(*failure));
    return PropertyValue(std::move(dictionary));
}

Result<PropertyValue, std::string> fromArray(plist_t node, const std::string& where,
                                             std::size_t depth, const PropertyListLimits& limits) {
    PropertyArray array;
    const auto size = plist_array_get_size(node);
    for (std::uint32_t i = 0; i < size; ++i) {
        auto value = convert(plist_array_get_item(node, i), where + "[" + std::to_string(i) + "]",
                             depth, limits);
        if (!value) return fail(value.error());
        array.push_back(std::move(*value));
    }
    return PropertyValue(std::move(array));
}

Result<PropertyValue, std::string> convert(plist_t node, const std::string& where,
                                           std::size_t depth, const PropertyListLimits& limits) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return PropertyValue(value != 0);
        }
        case PLIST_UINT: {
            // libplist keeps integers as 64 unsigned bits, and -1 and 2^64 - 1 alike as all
            // ones: only the text it writes tells them apart. Above the signed range there is
            // no integer of ours that holds the value.
            std::uint64_t value = 0;
            plist_get_uint_val(node, &value);
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
                !isNegativeInteger(node)) {
                return fail("an integer above the signed 64-bit range at \"" + where + "\"");
            }
            return PropertyValue(static_cast<std::int64_t>(value));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return PropertyValue(value);
        }
        case PLIST_STRING: {
            // Through pointer and length: libplist's copying reader asserts on text that
            // holds a NUL character. Such text is not what the file says: libplist 2.2 turns
            // every character after the NUL into another NUL (XML) or cuts it off (binary).
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            std::string value(text ? text : "", text ? length : 0);
            if (value.find('\0') != std::string::npos) {
                return fail(
                    "text holding a NUL character, which libplist does not read whole, "
                    "at \"" +
                    where + "\"");
            }
            return PropertyValue(std::move(value));
        }
        case PLIST_DATA: {
            std::uint64_t length = 0;
            const auto* bytes =
                reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
            return PropertyValue(PropertyData(bytes, bytes + length));
        }
        case PLIST_DATE: {
            auto date = dateOfPlist(node);
            if (!date)
                return fail("a date outside the range this libplist reads, at \"" + where + "\"");
            return PropertyValue(*date);
        }
        case PLIST_ARRAY:
        case PLIST_DICT:
            if (depth >= limits.maximumDepth) {
                return fail("values are nested more than " + std::to_string(limits.maximumDepth) +
                            " levels deep at \"" + where + "\"");
            }
            if (plist_get_node_type(node) == PLIST_ARRAY) {
                return fromArray(node, where, depth + 1, limits);
            }
            return fromDictionary(node, where, depth + 1, limits);
        default:
            return fail("unsupported value at \"" + where + "\"");
    }
}

Result<PlistPtr, std::string> toPlist(const PropertyValue& value, const std::string& where);

// Within 32 bits, but never at a limit, which reads back as "somewhere beyond".
Result<PlistPtr, std::string> plistOfDate(const PropertyDate& date, const std::string& where) {
    if (auto wide = plistOfWholeDate(date.secondsSinceReferenceDate)) return wide;
    const auto seconds = std::floor(date.secondsSinceReferenceDate);
    if (!(seconds > std::numeric_limits<std::int32_t>::min() &&
          seconds < std::numeric_limits<std::int32_t>::max() - 1)) {
        return fail("a date this libplist cannot write at \"" + where + "\"");
    }
    auto microseconds = std::lround((date.secondsSinceReferenceDate - seconds) * 1e6);
    auto whole = static_cast<std::int32_t>(seconds);
    if (microseconds >= 1'000'000) {
        microseconds -= 1'000'000;
        ++whole;
    }
    return PlistPtr(newDate(whole, static_cast<std::int32_t>(microseconds)));
}

struct ToPlist {
    const std::string& where;

    Result<PlistPtr, std::string> operator()(bool v) const {
        return PlistPtr(plist_new_bool(v ? 1 : 0));
    }
    Result<PlistPtr, std::string> operator()(std::int64_t v) const {
        return PlistPtr(plist_new_uint(static_cast<std::uint64_t>(v)));
    }
    Result<PlistPtr, std::string> operator()(double v) const { return PlistPtr(plist_new_real(v)); }
    Result<PlistPtr, std::string> operator()(const std::string& v) const {
        // libplist takes text up to its first NUL character.
        if (v.find('\0') != std::string::npos) {
            return fail("text holding a NUL character at \"" + where + "\"");
        }
        return PlistPtr(plist_new_string(v.c_str()));
    }
    Result<PlistPtr, std::string> operator()(const PropertyData& v) const {
        return PlistPtr(plist_new_data(reinterpret_cast<const char*>(v.data()), v.size()));
    }
    Result<PlistPtr, std::string> operator()(const PropertyDate& v) const {
        return plistOfDate(v, where);
    }
    Result<PlistPtr, std::string> operator()(const PropertyArray& v) const {
        PlistPtr array(plist_new_array());
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto item = toPlist(v[i], where + "[" + std::to_string(i) + "]");
            if (!item) return item;
            plist_array_append_item(array.get(), item->release());
        }
        return array;
    }
    Result<PlistPtr, std::string> operator()(const PropertyDictionary& v) const {
        PlistPtr dictionary(plist_new_dict());
        for (const auto& [key, item] : v) {
            auto node = toPlist(item, where + "/" + key);
            if (!node) return node;
            plist_dict_set_item(dictionary.get(), key.c_str(), node->release());
        }
        return dictionary;
    }
};

Result<PlistPtr, std::string> toPlist(const PropertyValue& value, const std::string& where) {
    return std::visit(ToPlist{where}, value.storage());
}

// What the two forms lose: libplist's XML keeps dates in whole seconds, its binary form cuts
// text at a NUL character.
struct Losses {
    bool dateFractions = false;
    bool nulInText = false;
};

void findLosses(plist_t node, Losses& losses, std::size_t depth) {
    switch (plist_get_node_type(node)) {
        case PLIST_DATE: {
            std::int32_t seconds = 0;
            std::int32_t microseconds = 0;
            dateParts(node, seconds, microseconds);
            if (microseconds != 0) losses.dateFractions = true;
            return;
        }
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            if (text && std::string_view(text, length).find('\0') != std::string_view::npos) {
                losses.nulInText = true;
            }
            return;
        }
        case PLIST_ARRAY: {
            if (depth > PropertyListLimits{}.maximumDepth) return;
            const auto size = plist_array_get_size(node);
            for (std::uint32_t i = 0; i < size; ++i) {
                findLosses(plist_array_get_item(node, i), losses, depth + 1);
            }
            return;
        }
        case PLIST_DICT: {
            if (depth > PropertyListLimits{}.maximumDepth) return;
            forEachDictionaryEntry(
                node, [&](std::string_view, plist_t item) { findLosses(item, losses, depth + 1); });
            return;
        }
        default:
            return;
    }
}

std::string xmlOf(plist_t node) {
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &raw, &length);
    std::string xml(raw ? raw : "", raw ? length : 0);
    plist_to_xml_free(raw);
    return xml;
}

std::string binaryOf(plist_t node) {
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &raw, &length);
    std::string bytes(raw ? raw : "", raw ? length : 0);
    plist_to_bin_free(raw);
    return bytes;
}

}  // namespace

Result<PlistPtr, std::string> readPlist(std::string_view bytes, PropertyListLimits limits) {
    if (auto shape = checkPropertyListShape(bytes, limits); !shape) return fail(shape.error());
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    if (!raw) return fail(std::string("not a property list"));
    return PlistPtr(raw);
}

Result<PropertyValue, std::string> propertyValueOfPlist(plist_t node, const std::string& where,
                                                        PropertyListLimits limits) {
    return convert(node, where, 0, limits);
}

Result<PropertyDictionary, std::string> parsePropertyList(std::string_view bytes) {
    auto root = readPlist(bytes);
    if (!root) return fail(root.error());
    if (plist_get_node_type(root->get()) != PLIST_DICT) {
        return fail(std::string("the root is not a dictionary"));
    }
    auto value = propertyValueOfPlist(root->get());
    if (!value) return fail(value.error());
    return *value->as<PropertyDictionary>();
}

bool propertyListDatesAre64Bit() {
#ifdef VELORA_HAVE_PLIST_UNIX_DATE
    return true;
#else
    return false;
#endif
}

std::string xmlPropertyList(const PropertyDictionary& dictionary) {
    PlistPtr root(plist_new_dict());
    for (const auto& [key, value] : dictionary) {
        if (auto node = toPlist(value, "/" + key)) {
            plist_dict_set_item(root.get(), key.c_str(), node->release());
        }
    }
    return xmlOf(root.get());
}

Result<PlistPtr, std::string> plistOfPropertyValue(const PropertyValue& value,
                                                   const std::string& where) {
    return toPlist(value, where);
}

Result<std::string, std::string> propertyListBytes(plist_t root) {
    Losses losses;
    findLosses(root, losses, 0);
    const bool binaryFirst = losses.dateFractions && !losses.nulInText;
    for (const bool binary : {binaryFirst, !binaryFirst}) {
        auto bytes = binary ? binaryOf(root) : xmlOf(root);
        // Never put down a file that would be refused at the next start.
        if (readPlist(bytes)) return bytes;
    }
    return fail(std::string("neither form of the property list reads back"));
}

}  // namespace velora
