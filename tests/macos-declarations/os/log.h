// Velora's own declarations of the unified log pieces it uses (see ../README.md).
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct os_log_s* os_log_t;

typedef uint8_t os_log_type_t;
enum {
    OS_LOG_TYPE_DEFAULT = 0x00,
    OS_LOG_TYPE_INFO = 0x01,
    OS_LOG_TYPE_DEBUG = 0x02,
    OS_LOG_TYPE_ERROR = 0x10,
    OS_LOG_TYPE_FAULT = 0x11,
};

os_log_t os_log_create(const char* subsystem, const char* category);
bool os_log_type_enabled(os_log_t oslog, os_log_type_t type);

// os_log_with_type is a macro whose format must be a string literal; this stand-in keeps
// that rule (a literal pasted beside "") and checks the arguments as clang checks os_log formats.
void velora_declared_os_log_with_type(os_log_t log, os_log_type_t type, const char* format, ...)
    __attribute__((format(os_log, 3, 4)));
#define os_log_with_type(log, type, format, ...) \
    velora_declared_os_log_with_type((log), (type), "" format, ##__VA_ARGS__)

#ifdef __cplusplus
}
#endif
