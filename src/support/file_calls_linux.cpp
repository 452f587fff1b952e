#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "support/file_calls.hpp"

namespace velora::file_calls {

int flushToDisk(int fd) {
    return ::fsync(fd);
}

int renameWithoutReplacing(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // A file system without the flag: a hard link never replaces either, and the old name
    // goes once the new one is in place.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from, to) != 0) return -1;
    return ::unlink(from);
}

}  // namespace velora::file_calls
