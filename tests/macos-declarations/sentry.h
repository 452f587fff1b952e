// Velora's own declarations of the sentry-native pieces it uses, from sentry-native's public
// documentation (see README.md).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sentry_options_s sentry_options_t;

sentry_options_t* sentry_options_new(void);
void sentry_options_set_dsn(sentry_options_t* opts, const char* dsn);
void sentry_options_set_release(sentry_options_t* opts, const char* release);
void sentry_options_set_database_path(sentry_options_t* opts, const char* path);
// The crashpad backend's out-of-process handler executable.
void sentry_options_set_handler_path(sentry_options_t* opts, const char* path);
void sentry_options_set_auto_session_tracking(sentry_options_t* opts, int val);
int sentry_init(sentry_options_t* options);
int sentry_close(void);

#ifdef __cplusplus
}
#endif
