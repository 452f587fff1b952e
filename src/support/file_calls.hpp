#pragma once

// Thread-safety: plain system calls; any thread.
//
// The two file operations whose sound form differs between systems. The build links exactly
// one implementation: file_calls_linux.cpp here, platform/macos/mac_file_calls.cpp on a Mac
// (where plain fsync stops at the drive's cache and rename has its own no-replace flag).

namespace velora::file_calls {

// Flushes the open file's data and metadata all the way to the storage device. 0, or -1 with
// errno set.
[[nodiscard]] int flushToDisk(int fd);

// Renames `from` to `to` only when nothing is at `to`: never replaces. 0, or -1 with errno set
// (EEXIST when `to` exists, ENOENT when `from` has gone).
[[nodiscard]] int renameWithoutReplacing(const char* from, const char* to);

}  // namespace velora::file_calls
