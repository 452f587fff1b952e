#pragma once

// Runs a piece of a test in a child process, under limits that would make the test runner
// itself fail: a memory budget (address space beyond what the process already has mapped,
// which also works under AddressSanitizer's large reserved shadow) and a file-size limit.
// The parent sees how the child ended: by itself with a status, or by a signal.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>

namespace velora::test_files {

struct ChildLimits final {
    std::optional<std::size_t> memoryMegabytes;  // on top of what is mapped at the fork
    std::optional<rlim_t> fileSizeBytes;
};

struct ChildEnd final {
    bool exited = false;  // false: killed by `signal`
    int status = -1;
    int signal = 0;
};

// The pages the process has mapped now, in bytes.
inline std::size_t mappedBytes() {
    std::size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `body` in a child under `limits`; its return value is the child's exit status.
inline ChildEnd runInChild(const std::function<int()>& body, ChildLimits limits = {}) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        if (limits.fileSizeBytes) {
            // A write past the limit fails with EFBIG instead of raising SIGXFSZ.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*limits.fileSizeBytes, *limits.fileSizeBytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (limits.memoryMegabytes) {
            const rlim_t bytes = mappedBytes() + *limits.memoryMegabytes * 1024 * 1024;
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        const int status = body();
        std::fflush(nullptr);
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) return {true, WEXITSTATUS(status), 0};
    return {false, -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

}  // namespace velora::test_files
