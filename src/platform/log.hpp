#pragma once

// Thread-safety: any thread (os_log is).

#include <string_view>

namespace velora {

// os_log_type_t levels.
enum class LogLevel { debug, info, standard, error, fault };

// One system log handle: os_log_create(subsystem, category), made by the adapter.
struct LogCategory final {
    std::string_view subsystem;
    std::string_view category;
};

class Log {
  public:
    virtual ~Log() = default;

    // os_log_type_enabled(log, level).
    [[nodiscard]] virtual bool isEnabled(LogLevel level) const = 0;

    // os_log_with_type(log, level, "%{public}s", message).
    virtual void write(LogLevel level, std::string_view message) = 0;
};

}  // namespace velora
