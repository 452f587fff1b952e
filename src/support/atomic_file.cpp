#include "support/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace velora {
namespace {

namespace fs = std::filesystem;

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The rename is only durable once the folder itself is on disk.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

Result<void, int> replaceFileAtomically(const fs::path& given, std::string_view bytes,
                                        mode_t newFileMode) {
    // A link is followed: the file it points at is replaced, the link stays.
    std::error_code resolved;
    fs::path path = given;
    if (fs::is_symlink(given, resolved)) {
        auto target = fs::weakly_canonical(given, resolved);
        if (!resolved) path = std::move(target);
    }
    const auto folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();

    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0
                            ? (existing.st_mode & 07777)
                            : (newFileMode & ~currentUmask() & 07777);

    auto temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(errno);
    const auto abandon = [&](int error) {
        ::unlink(temporary.c_str());
        return fail(error != 0 ? error : EIO);
    };
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return abandon(error);
    }
    if (::close(fd) != 0) return abandon(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return abandon(errno);
    syncFolder(folder);
    return {};
}

}  // namespace velora
