#include "platform/service_settings.hpp"

#include <algorithm>

namespace velora {
namespace {

std::optional<std::string> secureAddress(const UserDefaults& defaults, std::string_view key) {
    const auto value = defaults.value(std::string(key));
    if (!value) return std::nullopt;
    const auto* text = value->as<std::string>();
    if (text == nullptr || !isSecureServiceAddress(*text)) return std::nullopt;
    return *text;
}

}  // namespace

bool isSecureServiceAddress(std::string_view text) {
    constexpr std::string_view scheme = "https://";
    if (!text.starts_with(scheme)) return false;
    const std::string_view rest = text.substr(scheme.size());
    const bool clean = std::ranges::none_of(
        text, [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
    // The authority (userinfo@host:port) must name a host.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::string_view host = authority.substr(authority.rfind('@') + 1);
    return clean && !host.empty() && host.front() != ':';
}

ServiceSettings readServiceSettings(const UserDefaults& defaults) {
    return ServiceSettings{secureAddress(defaults, serviceKey::updateFeedURL),
                           secureAddress(defaults, serviceKey::crashReporterDSN)};
}

}  // namespace velora
