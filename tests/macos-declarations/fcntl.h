// Velora's own declarations (see README.md): the one Mac-only command of fcntl(2) that Velora
// uses, over the host's POSIX <fcntl.h>, which already declares fcntl and the common commands.
#pragma once

#include_next <fcntl.h>

// fcntl(2): flushes the file to the drive and asks the drive to write its cache out. The
// number is ours; nothing checked here ever runs.
#ifndef F_FULLFSYNC
#define F_FULLFSYNC 51
#endif
