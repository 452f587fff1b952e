#pragma once

// Thread-safety: pure function; callers serialise writes of the same file.
//
// Replacing a file so that a failure at any point (a full disk, a size limit, a crash or a
// kill) leaves either the old file or the new one, never a mixture or a truncated file.

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <string_view>

#include "support/result.hpp"

namespace velora {

// Writes `bytes` to a temporary file ".<name>.XXXXXX" in the folder of the file, flushes it to
// the disk itself (not only to the drive's cache where the system tells them apart) and renames
// it over the file, then flushes the folder.
//
// A symbolic link is followed one link at a time to the file it finally names, which is
// replaced (or created, when the link dangles); the links stay as they were. A chain of more
// than 32 links, or one that loops, fails with ELOOP and touches nothing.
//
// The new file keeps the permission bits of the file it replaces; a new file gets
// `newFileMode` less the process's umask, as open(2) applies it.
//
// Temporary files of that pattern for the same name older than `staleAfter` are left-overs of
// a write that was killed; they are removed on the way.
//
// On failure the temporary file is removed, the file is untouched and the error is the errno
// value of the step that failed.
[[nodiscard]] Result<void, int> replaceFileAtomically(
    const std::filesystem::path& path, std::string_view bytes, mode_t newFileMode = 0666,
    std::chrono::seconds staleAfter = std::chrono::minutes(1));

// The file a write of `path` replaces: links followed one at a time to the final name, which
// need not exist. ELOOP for a loop or too long a chain; errno of a link that cannot be read.
[[nodiscard]] Result<std::filesystem::path, int> finalLinkTarget(const std::filesystem::path& path);

}  // namespace velora
