#pragma once

// Thread-safety: one lock object per thread; the lock itself excludes other processes and
// other open files of this process alike.
//
// An advisory lock that writers of one file take before they read, change and replace it.
// The lock sits on a side file ("<name>.lock"), not on the file itself: replacing the file
// by a rename would leave a lock on the old one. The side file stays; removing it would let
// two writers each lock a different one.

#include <chrono>
#include <filesystem>
#include <utility>

#include "support/result.hpp"

namespace velora {

class FileLock final {
  public:
    // The side file that guards `file`.
    [[nodiscard]] static std::filesystem::path lockPathOf(const std::filesystem::path& file);

    // Takes the lock on `file`'s side file (created when missing), waiting at most `wait` for
    // another holder to let go: a stuck holder costs that long, never more. The error is an
    // errno value; EWOULDBLOCK when the wait ran out.
    [[nodiscard]] static Result<FileLock, int> acquire(const std::filesystem::path& file,
                                                       std::chrono::milliseconds wait);

    FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();  // lets go

  private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace velora
