#include "support/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <random>
#include <string>

#include "support/file_calls.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;

constexpr int maximumLinks = 32;
constexpr std::size_t temporarySuffixLength = 6;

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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)file_calls::flushToDisk(fd);
    ::close(fd);
}

std::string temporaryPrefix(const fs::path& file) {
    return "." + file.filename().string() + ".";
}

bool isTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + temporarySuffixLength || !name.starts_with(prefix)) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) return false;
    }
    return true;
}

// Left-overs of a write killed between creating its temporary file and renaming it: ours by
// name and owner, and old enough that no write still under way can own them.
void sweepStaleTemporaries(const fs::path& folder, const fs::path& file,
                           std::chrono::seconds staleAfter) {
    const auto prefix = temporaryPrefix(file);
    const auto oldest = std::chrono::system_clock::now() - staleAfter;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto name = it->path().filename().string();
        if (!isTemporaryName(name, prefix)) continue;
        struct stat found {};
        if (::lstat(it->path().c_str(), &found) != 0 || !S_ISREG(found.st_mode) ||
            found.st_uid != ::geteuid()) {
            continue;
        }
        if (std::chrono::system_clock::from_time_t(found.st_mtime) < oldest) {
            ::unlink(it->path().c_str());
        }
    }
}

// Creates ".<name>.XXXXXX" with `mode` (the kernel applies the umask, so no process-wide
// umask has to be read and put back).
int createTemporary(const fs::path& folder, const fs::path& file, mode_t mode,
                    std::string& created) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryPrefix(file);
        for (std::size_t i = 0; i < temporarySuffixLength; ++i) name += letters[pick(random)];
        created = (folder / name).string();
        const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

Result<fs::path, int> finalLinkTarget(const fs::path& given) {
    fs::path path = given;
    for (int links = 0; links <= maximumLinks; ++links) {
        struct stat found {};
        if (::lstat(path.c_str(), &found) != 0) {
            if (errno == ENOENT) return path;  // a new file, or the target of a dangling link
            return fail(errno);
        }
        if (!S_ISLNK(found.st_mode)) return path;
        std::error_code error;
        const auto target = fs::read_symlink(path, error);
        if (error) return fail(error.value());
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return fail(ELOOP);
}

Result<void, int> replaceFileAtomically(const fs::path& given, std::string_view bytes,
                                        mode_t newFileMode, std::chrono::seconds staleAfter) {
    auto resolved = finalLinkTarget(given);
    if (!resolved) return fail(resolved.error());
    const fs::path path = std::move(*resolved);
    const auto folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    sweepStaleTemporaries(folder, path, staleAfter);

    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0;
    std::string temporary;
    const int fd =
        createTemporary(folder, path, replacing ? 0600 : (newFileMode & 07777), temporary);
    if (fd < 0) return fail(errno);
    const auto abandon = [&](int error) {
        ::unlink(temporary.c_str());
        return fail(error != 0 ? error : EIO);
    };
    const bool written = (!replacing || ::fchmod(fd, existing.st_mode & 07777) == 0) &&
                         writeAll(fd, bytes) && file_calls::flushToDisk(fd) == 0;
    if (!written) {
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
