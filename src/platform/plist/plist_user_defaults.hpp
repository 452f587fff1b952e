#pragma once

// Thread-safety: every member may be called from any thread; writes of the file are
// serialised.
//
// User defaults of the domain "com.velora.app" kept in an XML property-list file, for
// systems that have no user defaults of their own. Changes are held in memory and written
// by synchronize (and on destruction); every write replaces the file atomically.

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/user_defaults_store.hpp"

namespace velora {

class PlistUserDefaults final : public UserDefaultsStore {
  public:
    static constexpr const char* domain = "com.velora.app";

    // $XDG_CONFIG_HOME/velora/com.velora.app.plist, or ~/.config/velora/com.velora.app.plist
    // when XDG_CONFIG_HOME is unset, empty or not absolute.
    [[nodiscard]] static std::filesystem::path defaultPath();

    // Reads the file when it exists. A file that cannot be parsed is moved aside to
    // "<name>.corrupt-<UTC time>", a message goes to standard error, and the defaults start
    // empty. A file that can be neither read nor moved aside is left alone and never
    // written: the defaults then live in memory only.
    PlistUserDefaults();
    explicit PlistUserDefaults(std::filesystem::path file);
    PlistUserDefaults(const PlistUserDefaults&) = delete;
    PlistUserDefaults& operator=(const PlistUserDefaults&) = delete;
    ~PlistUserDefaults() override;

    // Writes the stored entries when they changed since the last write: a temporary file in
    // the same folder, flushed to disk, then renamed over the file. A value that would not
    // read back as it is (a real that is not a number, a date with fractions of a second) is
    // left out of the file, with a message the first time; it never keeps the others from
    // being written. False when the write failed (the file is then as it was).
    bool synchronize() override;
    // The same, waiting at most `maxWait` for a write under way on another thread (at quit,
    // which must not hang); false when the wait ran out.
    bool synchronize(std::chrono::milliseconds maxWait);

    [[nodiscard]] const std::filesystem::path& path() const { return file_; }
    // Where an unreadable file was moved at start.
    [[nodiscard]] const std::optional<std::filesystem::path>& movedAsideTo() const {
        return movedAside_;
    }

  private:
    struct Loaded {
        PropertyDictionary entries;
        std::optional<std::filesystem::path> movedAside;
        bool writable = true;
    };
    PlistUserDefaults(std::filesystem::path file, Loaded loaded);
    [[nodiscard]] static Loaded load(const std::filesystem::path& file);
    [[nodiscard]] bool write(const PropertyDictionary& entries);

    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
    bool writable_;
    std::timed_mutex writeMutex_;
    std::uint64_t writtenChangeCount_ = 0;
    // Keys whose value could not be kept in the file, reported once each.
    std::set<std::string> reportedUnwritable_;
};

}  // namespace velora
