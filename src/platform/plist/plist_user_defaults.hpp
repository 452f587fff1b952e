#pragma once

// Thread-safety: every member may be called from any thread; writes of the file are
// serialised, within the process by a mutex and between processes by a lock on a side file.
//
// User defaults of the domain "com.velora.app" kept in a property-list file, for systems that
// have no user defaults of their own. Changes are held in memory and written by synchronize
// (and on destruction); every write replaces the file atomically.
//
// Other programs (velora-cli, a second copy of the application, the user's own tools) may
// write the same file. A write therefore changes only what this process changed: it takes the
// lock, reads the file again, puts in the keys this process set or removed since its last
// write, and leaves every other key as the file has it now, in libplist's own form, never
// converted. What another writer stored is not read back into a running instance (there is no
// reload after start), but it is never undone.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/user_defaults_store.hpp"

namespace velora {

class PlistUserDefaults final : public UserDefaultsStore {
  public:
    static constexpr const char* domain = "com.velora.app";

    struct Options {
        // How long a write waits for another writer's lock before it gives up, with a message,
        // and keeps its changes for the next write.
        std::chrono::milliseconds lockWait{2000};
        // Test seams of the set-aside of an unreadable file: after the file was found
        // unreadable and before the lock is taken; before each rename to a free name.
        std::function<void()> beforeSetAside;
        std::function<void(const std::filesystem::path& asideName)> beforeAsideRename;
    };

    // $XDG_CONFIG_HOME/velora/com.velora.app.plist, or ~/.config/velora/com.velora.app.plist
    // when XDG_CONFIG_HOME is unset, empty or not absolute.
    [[nodiscard]] static std::filesystem::path defaultPath();

    // Reads the file when it exists (XML or binary). A file that cannot be parsed is moved
    // aside to "<name>.corrupt-<UTC time>" (or "…-2", "…-3" when that name is taken: nothing is
    // ever renamed over), a message goes to standard error, and the defaults start empty. A
    // file that can be neither read nor moved aside is left alone and never written: the
    // defaults then live in memory only.
    //
    // A value that cannot be read exactly (an integer above the signed 64-bit range, a date
    // beyond what this libplist reads) is not offered; reading its key gives nothing, with one
    // message, and the file keeps it as it is.
    PlistUserDefaults();
    explicit PlistUserDefaults(std::filesystem::path file);
    PlistUserDefaults(std::filesystem::path file, Options options);
    PlistUserDefaults(const PlistUserDefaults&) = delete;
    PlistUserDefaults& operator=(const PlistUserDefaults&) = delete;
    ~PlistUserDefaults() override;

    [[nodiscard]] std::optional<PropertyValue> value(const std::string& key) const override;
    void set(const std::string& key, PropertyValue value) override;
    void remove(const std::string& key) override;

    // Writes the keys changed since the last write over the file's newest content: a
    // temporary file in the same folder, flushed to disk, then renamed over the file. A value
    // that libplist cannot hold exactly (text holding a NUL character, a date beyond its
    // range) is not written: the file keeps what it had under that key, with a message the
    // first time. False when the write failed (the file is then as it was, and the changes
    // are written by the next call).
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
        // Keys whose values cannot be read exactly, with why.
        std::map<std::string, std::string, std::less<>> unreadable;
        std::optional<std::filesystem::path> movedAside;
        bool writable = true;
    };
    PlistUserDefaults(std::filesystem::path file, Options options, Loaded loaded);
    [[nodiscard]] static Loaded load(const std::filesystem::path& file, const Options& options);
    [[nodiscard]] bool write(const Changes& changes);

    std::filesystem::path file_;
    Options options_;
    std::optional<std::filesystem::path> movedAside_;
    bool writable_;
    std::timed_mutex writeMutex_;
    // Keys whose values cannot be read exactly, with why; and those already reported.
    mutable std::mutex unreadableMutex_;
    std::map<std::string, std::string, std::less<>> unreadable_;
    mutable std::set<std::string, std::less<>> reportedUnreadable_;
    // Keys whose value could not be written, reported once each.
    std::set<std::string> reportedUnwritable_;
};

}  // namespace velora
