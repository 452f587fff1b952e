// The Mac's forms of the file operations of support/file_calls.hpp; the build compiles this
// file into the support library in place of the Linux one.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "support/file_calls.hpp"

namespace velora::file_calls {

int flushToDisk(int fd) {
    // fsync only hands the data to the drive, which may keep it in its cache; F_FULLFSYNC asks
    // the drive to write it out. File systems that cannot (some network shares) refuse it,
    // and then fsync is the best there is.
    if (::fcntl(fd, F_FULLFSYNC) == 0) return 0;
    return ::fsync(fd);
}

int renameWithoutReplacing(const char* from, const char* to) {
    return ::renamex_np(from, to, RENAME_EXCL);
}

}  // namespace velora::file_calls
