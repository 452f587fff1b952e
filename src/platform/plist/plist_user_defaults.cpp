#include "platform/plist/plist_user_defaults.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/plist/property_list_codec.hpp"
#include "support/atomic_file.hpp"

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

// A free name next to the file; never one that exists, so nothing is overwritten.
fs::path asideName(const fs::path& file) {
    const auto base = file.string() + ".corrupt-" + utcStamp();
    fs::path candidate = base;
    for (int n = 1; fs::exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

void report(const std::string& message) {
    std::cerr << "Velora: " << message << std::endl;
}

// The entries that read back as they are, each alone: the slow path, taken only when the
// whole dictionary did not.
PropertyDictionary entriesThatReadBack(const PropertyDictionary& entries,
                                       std::vector<std::string>& leftOut) {
    PropertyDictionary kept;
    for (const auto& [key, value] : entries) {
        const PropertyDictionary alone{{key, value}};
        if (auto check = parsePropertyList(xmlPropertyList(alone)); check && *check == alone) {
            kept.emplace(key, value);
        } else {
            leftOut.push_back(key);
        }
    }
    return kept;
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

PlistUserDefaults::PlistUserDefaults(fs::path file) : PlistUserDefaults(file, load(file)) {}

PlistUserDefaults::PlistUserDefaults(fs::path file, Loaded loaded)
    : UserDefaultsStore(std::move(loaded.entries)),
      file_(std::move(file)),
      movedAside_(std::move(loaded.movedAside)),
      writable_(loaded.writable) {}

PlistUserDefaults::~PlistUserDefaults() {
    synchronize();
}

PlistUserDefaults::Loaded PlistUserDefaults::load(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) {
        if (!error) return {};
        report("cannot look for the user defaults file " + file.string() + " (" + error.message() +
               "); the defaults are kept in memory only.");
        return {{}, std::nullopt, false};
    }
    const auto bytes = readWhole(file);
    if (!bytes) {
        report("cannot read the user defaults file " + file.string() +
               "; it is left alone and the defaults are kept in memory only.");
        return {{}, std::nullopt, false};
    }
    auto entries = parsePropertyList(*bytes);
    if (entries) return {std::move(*entries), std::nullopt, true};

    const auto aside = asideName(file);
    fs::rename(file, aside, error);
    if (error) {
        report("the user defaults file " + file.string() + " cannot be read (" + entries.error() +
               ") nor moved aside (" + error.message() +
               "); it is left alone and the defaults are kept in memory only.");
        return {{}, std::nullopt, false};
    }
    report("the user defaults file " + file.string() + " cannot be read (" + entries.error() +
           "); it was moved to " + aside.string() + " and Velora starts with empty defaults.");
    return {{}, aside, true};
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
    // The count is taken first: a change made while writing makes the next call write again.
    const auto changeCount = this->changeCount();
    if (changeCount == writtenChangeCount_) return true;
    if (!write(storedEntries())) return false;
    writtenChangeCount_ = changeCount;
    return true;
}

bool PlistUserDefaults::write(const PropertyDictionary& entries) {
    auto xml = xmlPropertyList(entries);
    // Never put down a file that would be refused at the next start, nor let one value that
    // does not survive the trip (a real that is not a number, a date with fractions of a
    // second) keep every other change from being written: such a value is left out.
    if (auto check = parsePropertyList(xml); !check || *check != entries) {
        std::vector<std::string> leftOut;
        const auto kept = entriesThatReadBack(entries, leftOut);
        for (const auto& key : leftOut) {
            if (reportedUnwritable_.insert(key).second) {
                report("the value of \"" + key + "\" cannot be kept in " + file_.string() +
                       "; it is left out of the file.");
            }
        }
        xml = xmlPropertyList(kept);
    }
    std::error_code ignored;
    fs::create_directories(file_.parent_path(), ignored);
    // The file is the user's alone unless they made it otherwise.
    if (auto replaced = replaceFileAtomically(file_, xml, 0600); !replaced) {
        report("cannot write the user defaults file " + file_.string() + ": " +
               std::strerror(replaced.error()));
        return false;
    }
    return true;
}

}  // namespace velora
