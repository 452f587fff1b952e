#include "platform/property_value.hpp"

#include <cstdio>
#include <sstream>

namespace velora {

namespace {

void describeInto(std::ostringstream& out, const PropertyValue& value);

struct Describer {
    std::ostringstream& out;

    void operator()(bool v) const { out << (v ? "true" : "false"); }
    void operator()(std::int64_t v) const { out << v; }
    void operator()(double v) const { out << v; }
    void operator()(const std::string& v) const { out << '"' << v << '"'; }
    void operator()(const PropertyData& v) const {
        out << '<';
        for (auto byte : v) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", byte);
            out << hex;
        }
        out << '>';
    }
    void operator()(const PropertyDate& v) const {
        out << "date(" << v.secondsSinceReferenceDate << ')';
    }
    void operator()(const PropertyArray& v) const {
        out << '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i > 0) out << ", ";
            describeInto(out, v[i]);
        }
        out << ']';
    }
    void operator()(const PropertyDictionary& v) const {
        out << '{';
        bool first = true;
        for (const auto& [key, item] : v) {
            if (!first) out << ", ";
            first = false;
            out << '"' << key << "\": ";
            describeInto(out, item);
        }
        out << '}';
    }
};

void describeInto(std::ostringstream& out, const PropertyValue& value) {
    std::visit(Describer{out}, value.storage());
}

}  // namespace

std::string describe(const PropertyValue& value) {
    std::ostringstream out;
    describeInto(out, value);
    return out.str();
}

}  // namespace velora
