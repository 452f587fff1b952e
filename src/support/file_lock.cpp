#include "support/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace velora {

namespace fs = std::filesystem;

fs::path FileLock::lockPathOf(const fs::path& file) {
    return fs::path(file.string() + ".lock");
}

Result<FileLock, int> FileLock::acquire(const fs::path& file, std::chrono::milliseconds wait) {
    const auto path = lockPathOf(file);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail(errno);
    // flock, not fcntl locks: those belong to the process, so two writers inside one process
    // would not exclude each other. Polled, because a blocking flock cannot be given a limit.
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FileLock(fd);
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) {
            ::close(fd);
            return fail(error);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets the lock go
}

}  // namespace velora
