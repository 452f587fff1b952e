#include "platform/plist/plist_user_defaults.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <vector>

#include "platform/plist/plist_handle.hpp"
#include "support/atomic_file.hpp"
#include "support/file_calls.hpp"
#include "support/file_lock.hpp"

namespace velora {

namespace fs = std::filesystem;

namespace {

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const auto* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return fs::current_path();
}

std::string utcStamp() {
    const auto now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

void report(const std::string& message) {
    std::cerr << "Velora: " << message << std::endl;
}

// The whole file; none when there is no file; the errno value when it cannot be read.
Result<std::optional<std::string>, int> readFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::optional<std::string>{};
        return fail(errno);
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const auto count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            return fail(error);
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return std::optional<std::string>{std::move(bytes)};
}

bool holds(const fs::path& file, const std::string& bytes) {
    auto found = readFile(file);
    return found && *found && **found == bytes;
}

// The dictionary at the root of the bytes; why not otherwise.
Result<PlistPtr, std::string> readDictionary(std::string_view bytes) {
    auto root = readPlist(bytes);
    if (!root) return fail(root.error());
    if (plist_get_node_type(root->get()) != PLIST_DICT) {
        return fail(std::string("the root is not a dictionary"));
    }
    return root;
}

// Moves the file to the first free "<name>.corrupt-<stamp>[-n]". The rename itself refuses a
// name that is taken, so a copy set aside by another process in the meantime is never
// replaced. ENOENT when the file has gone.
Result<fs::path, int> setAside(const fs::path& file, const PlistUserDefaults::Options& options) {
    const auto base = file.string() + ".corrupt-" + utcStamp();
    for (int n = 1; n <= 100; ++n) {
        const fs::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (options.beforeAsideRename) options.beforeAsideRename(candidate);
        if (file_calls::renameWithoutReplacing(file.c_str(), candidate.c_str()) == 0) {
            return candidate;
        }
        if (errno != EEXIST) return fail(errno);
    }
    return fail(EEXIST);
}

// Writers that reach the file through a link and writers that name it directly take the one
// lock beside the file itself.
fs::path lockedFile(const fs::path& file) {
    auto target = finalLinkTarget(file);
    return target ? *target : file;
}

std::string lockFailure(int error, const fs::path& file, std::chrono::milliseconds wait) {
    if (error == EWOULDBLOCK) {
        return "another program has been writing it for more than " + std::to_string(wait.count()) +
               " ms (it holds " + FileLock::lockPathOf(file).string() + ")";
    }
    return std::string("cannot lock it: ") + std::strerror(error);
}

}  // namespace

fs::path PlistUserDefaults::defaultPath() {
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME");
        xdg && *xdg && fs::path(xdg).is_absolute()) {
        config = xdg;
    } else {
        config = homeFolder() / ".config";
    }
    return config / "velora" / (std::string(domain) + ".plist");
}

PlistUserDefaults::PlistUserDefaults() : PlistUserDefaults(defaultPath()) {}

PlistUserDefaults::PlistUserDefaults(fs::path file) : PlistUserDefaults(std::move(file), {}) {}

PlistUserDefaults::PlistUserDefaults(fs::path file, Options options)
    : PlistUserDefaults(file, options, load(file, options)) {}

PlistUserDefaults::PlistUserDefaults(fs::path file, Options options, Loaded loaded)
    : UserDefaultsStore(std::move(loaded.entries)),
      file_(std::move(file)),
      options_(std::move(options)),
      movedAside_(std::move(loaded.movedAside)),
      writable_(loaded.writable),
      unreadable_(std::move(loaded.unreadable)) {}

PlistUserDefaults::~PlistUserDefaults() {
    synchronize();
}

PlistUserDefaults::Loaded PlistUserDefaults::load(const fs::path& file, const Options& options) {
    const auto memoryOnly = [&](const std::string& why) {
        report(why + "; it is left alone and the defaults are kept in memory only.");
        return Loaded{{}, {}, std::nullopt, false};
    };
    // Another start may set the same file aside, or write a new one, while this one looks at
    // it: whatever this one moves aside is what it found unreadable, under the lock.
    for (int round = 0; round < 3; ++round) {
        auto bytes = readFile(file);
        if (!bytes) {
            return memoryOnly("cannot read the user defaults file " + file.string() + " (" +
                              std::strerror(bytes.error()) + ")");
        }
        if (!*bytes) return {};
        auto root = readDictionary(**bytes);
        if (root) {
            Loaded loaded;
            forEachDictionaryEntry(root->get(), [&](std::string_view name, plist_t item) {
                std::string key(name);
                auto value = propertyValueOfPlist(item, "/" + key);
                if (value) {
                    loaded.entries.insert_or_assign(std::move(key), std::move(*value));
                } else {
                    loaded.unreadable.insert_or_assign(std::move(key), value.error());
                }
            });
            return loaded;
        }

        if (options.beforeSetAside) options.beforeSetAside();
        // Without the lock the rename below still replaces nothing; the lock only keeps two
        // starts from setting aside a file the other has just written.
        const auto lock = FileLock::acquire(lockedFile(file), options.lockWait);
        if (!holds(file, **bytes)) continue;  // changed or gone: look again
        auto aside = setAside(file, options);
        if (!aside && aside.error() == ENOENT) continue;
        if (aside && !holds(*aside, **bytes)) {
            // A writer that takes no lock replaced the file just before the rename: what was
            // moved is not what was judged, so it goes back (when its name is still free).
            if (file_calls::renameWithoutReplacing(aside->c_str(), file.c_str()) == 0) continue;
        }
        if (!aside) {
            return memoryOnly("the user defaults file " + file.string() + " cannot be read (" +
                              root.error() + ") nor moved aside (" + std::strerror(aside.error()) +
                              ")");
        }
        report("the user defaults file " + file.string() + " cannot be read (" + root.error() +
               "); it was moved to " + aside->string() + " and Velora starts with empty defaults.");
        return {{}, {}, *aside, true};
    }
    return memoryOnly("the user defaults file " + file.string() +
                      " kept changing while Velora read it");
}

std::optional<PropertyValue> PlistUserDefaults::value(const std::string& key) const {
    auto found = UserDefaultsStore::value(key);
    if (found) return found;
    std::lock_guard lock(unreadableMutex_);
    if (const auto it = unreadable_.find(key);
        it != unreadable_.end() && reportedUnreadable_.insert(key).second) {
        report("the value of \"" + key + "\" in " + file_.string() + " cannot be read exactly (" +
               it->second + "); it is left in the file as it is.");
    }
    return found;
}

void PlistUserDefaults::set(const std::string& key, PropertyValue value) {
    {
        std::lock_guard lock(unreadableMutex_);
        unreadable_.erase(key);
    }
    UserDefaultsStore::set(key, std::move(value));
}

void PlistUserDefaults::remove(const std::string& key) {
    {
        std::lock_guard lock(unreadableMutex_);
        unreadable_.erase(key);
    }
    UserDefaultsStore::remove(key);
}

bool PlistUserDefaults::synchronize() {
    return synchronize(std::chrono::milliseconds::max());
}

bool PlistUserDefaults::synchronize(std::chrono::milliseconds maxWait) {
    std::unique_lock lock(writeMutex_, std::defer_lock);
    if (maxWait == std::chrono::milliseconds::max()) {
        lock.lock();
    } else if (!lock.try_lock_for(maxWait)) {
        report("the user defaults file " + file_.string() +
               " was being written elsewhere too long; the latest changes were not written.");
        return false;
    }
    if (!writable_) return false;
    auto changes = takeChanges();
    if (changes.empty()) return true;
    if (write(changes)) return true;
    keepChanges(changes);
    return false;
}

bool PlistUserDefaults::write(const Changes& changes) {
    const auto failed = [&](const std::string& why) {
        report("cannot write the user defaults file " + file_.string() + ": " + why +
               "; the changes are kept and written next time.");
        return false;
    };
    std::error_code ignored;
    fs::create_directories(file_.parent_path(), ignored);
    const auto locked = lockedFile(file_);
    const auto lock = FileLock::acquire(locked, options_.lockWait);
    if (!lock) return failed(lockFailure(lock.error(), locked, options_.lockWait));

    auto bytes = readFile(file_);
    if (!bytes) return failed(std::strerror(bytes.error()));
    PlistPtr root(plist_new_dict());
    if (*bytes) {
        auto current = readDictionary(**bytes);
        if (current) {
            root = std::move(*current);
        } else if (auto aside = setAside(file_, options_); aside) {
            // Someone put down a file that cannot be read since this one started.
            report("the user defaults file " + file_.string() + " cannot be read (" +
                   current.error() + "); it was moved to " + aside->string() + ".");
        } else if (aside.error() != ENOENT) {
            return failed("it cannot be read (" + current.error() + ") nor moved aside (" +
                          std::strerror(aside.error()) + ")");
        }
    }

    for (const auto& [key, value] : changes) {
        if (!value) {
            plist_dict_remove_item(root.get(), key.c_str());
            continue;
        }
        auto node = plistOfPropertyValue(*value, "/" + key);
        if (!node) {
            if (reportedUnwritable_.insert(key).second) {
                report("the value of \"" + key + "\" cannot be kept in " + file_.string() + " (" +
                       node.error() + "); the file keeps what it had under that key.");
            }
            continue;
        }
        plist_dict_set_item(root.get(), key.c_str(), node->release());
    }

    auto text = propertyListBytes(root.get());
    if (!text) return failed(text.error());
    // The file is the user's alone unless they made it otherwise.
    if (auto replaced = replaceFileAtomically(file_, *text, 0600); !replaced) {
        return failed(std::strerror(replaced.error()));
    }
    return true;
}

}  // namespace velora
