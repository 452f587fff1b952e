// Velora's own declarations (see README.md): the Mac's rename variant that Velora uses, over
// the host's <stdio.h>, which declares everything standard.
#pragma once

#include_next <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

// rename(2): renamex_np renames as rename does; with RENAME_EXCL it fails with EEXIST instead of
// replacing a file at the new name. The flag's number is ours; nothing checked here ever runs.
#define RENAME_EXCL 0x00000004
int renamex_np(const char* from, const char* to, unsigned int flags);

#ifdef __cplusplus
}
#endif
