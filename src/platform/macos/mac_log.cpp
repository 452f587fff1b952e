#include <os/log.h>

#include <string>

#include "platform/macos/mac_system.hpp"
#include "platform/system_values.hpp"

namespace velora::macos {

struct MacLog::Handle {
    os_log_t log = nullptr;
};

MacLog::MacLog(LogCategory category) : handle_(std::make_unique<Handle>()) {
    const std::string subsystem(category.subsystem);
    const std::string name(category.category);
    handle_->log = os_log_create(subsystem.c_str(), name.c_str());
}

// A log handle lives for the process (os_log_create's handles are never freed).
MacLog::~MacLog() = default;

bool MacLog::isEnabled(LogLevel level) const {
    if (handle_->log == nullptr) return false;
    return os_log_type_enabled(handle_->log, static_cast<os_log_type_t>(osLogTypeOf(level)));
}

void MacLog::write(LogLevel level, std::string_view message) {
    if (handle_->log == nullptr) return;
    const std::string text(message);
    os_log_with_type(handle_->log, static_cast<os_log_type_t>(osLogTypeOf(level)), "%{public}s",
                     text.c_str());
}

}  // namespace velora::macos
