#pragma once

// Thread-safety: pure function; callers serialise writes of the same file.
//
// Replacing a file so that a failure at any point (a full disk, a size limit, a crash or a
// kill) leaves either the old file or the new one, never a mixture or a truncated file.

#include <sys/types.h>
#include <filesystem>
#include <string_view>

#include "support/result.hpp"

namespace velora {

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to disk and renames
// it over `path` (the file a link points at), then flushes the folder. The new file keeps the
// permission bits of the file it replaces; a new file gets `newFileMode` less the process's umask.
// On failure the temporary file is removed, `path` is untouched and the error is the errno value of
// the step that failed.
[[nodiscard]] Result<void, int> replaceFileAtomically(const std::filesystem::path& path,
                                                      std::string_view bytes,
                                                      mode_t newFileMode = 0666);

}  // namespace velora
