#include "support/atomic_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace velora {
namespace {

namespace fs = std::filesystem;

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto pattern = (fs::temp_directory_path() / "velora-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder;
};

// A link is followed to the file it finally names, one link at a time, relative links from
// their own folder; the links stay links. A dangling link gets its target created.
TEST_F(AtomicFileTest, WritesTheFileALinkChainFinallyNames) {
    fs::create_directories(folder / "real");
    std::ofstream(folder / "real" / "settings") << "old";
    fs::create_symlink("real/settings", folder / "middle");
    fs::create_symlink(folder / "middle", folder / "first");
    ASSERT_TRUE(replaceFileAtomically(folder / "first", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "first"));
    EXPECT_TRUE(fs::is_symlink(folder / "middle"));
    EXPECT_EQ(contentsOf(folder / "real" / "settings"), "new");

    fs::create_symlink("missing", folder / "dangling");
    ASSERT_TRUE(replaceFileAtomically(folder / "dangling", "created"));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
    EXPECT_EQ(contentsOf(folder / "missing"), "created");
}

TEST_F(AtomicFileTest, ALinkLoopIsRefusedAndNothingIsWritten) {
    fs::create_symlink("b", folder / "a");
    fs::create_symlink("a", folder / "b");
    const auto written = replaceFileAtomically(folder / "a", "bytes");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), ELOOP);
    EXPECT_TRUE(fs::is_symlink(folder / "a"));
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
}

// Temporary files a killed write left behind are removed once they are old: only those of
// this file's own pattern.
TEST_F(AtomicFileTest, StaleTemporaryFilesOfTheSameNameAreSwept) {
    const auto make = [&](const std::string& name, bool old) {
        std::ofstream(folder / name) << "left over";
        if (!old) return;
        const timespec twoMinutesAgo{::time(nullptr) - 120, 0};
        const timespec times[2] = {twoMinutesAgo, twoMinutesAgo};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    };
    make(".settings.Ab3xY9", true);
    make(".settings.Qr7tU2", false);  // a write still under way
    make(".settings.toolong", true);  // not our pattern
    make(".other.Ab3xY9", true);      // another file's
    make("settings.Ab3xY9", true);    // not hidden
    ASSERT_TRUE(replaceFileAtomically(folder / "settings", "bytes"));
    EXPECT_EQ(names(),
              (std::vector<std::string>{".other.Ab3xY9", ".settings.Qr7tU2", ".settings.toolong",
                                        "settings", "settings.Ab3xY9"}));
}

mode_t modeOf(const fs::path& file) {
    struct stat found {};
    ::stat(file.c_str(), &found);
    return found.st_mode & 07777;
}

// A new file gets the mode asked for less the umask; a replaced file keeps its own mode.
TEST_F(AtomicFileTest, ModesOfNewAndReplacedFiles) {
    const mode_t saved = ::umask(027);
    ASSERT_TRUE(replaceFileAtomically(folder / "new", "bytes", 0666));
    ::umask(saved);
    EXPECT_EQ(modeOf(folder / "new"), 0640u);

    ::chmod((folder / "new").c_str(), 0604);
    ASSERT_TRUE(replaceFileAtomically(folder / "new", "again", 0600));
    EXPECT_EQ(modeOf(folder / "new"), 0604u);
    EXPECT_EQ(contentsOf(folder / "new"), "again");
}

}  // namespace
}  // namespace velora
