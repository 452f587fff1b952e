// The user defaults file on arbitrary bytes, read as the application reads it at start.
// Besides not crashing, running out of stack or running away with memory: a file is either
// read or set aside, never left in place unread; every record in it decodes or falls back
// to its default; and after a change is stored the file written reads back, with the
// change, without being set aside.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/plist/plist_user_defaults.hpp"
#include "storage/configuration_store.hpp"
#include "support/manual_main_queue.hpp"

namespace {

using namespace velora;
namespace fs = std::filesystem;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// A folder of this process's own in memory, so the writes cost no disk.
const fs::path& folder() {
    static const fs::path path = [] {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto pattern = (base / "velora-defaults-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] { fs::remove_all(folder()); });
        return fs::path(pattern);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = folder() / "com.velora.app.plist";
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove(entry.path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), size);

    const Shortcut commandE{14, 0x100000};
    {
        PlistUserDefaults defaults(file);
        check(defaults.movedAsideTo().has_value() != fs::exists(file));
        ManualMainQueue queue;
        ConfigurationStore store(defaults, queue);
        forEachKind([&]<class Kind>(std::type_identity<Kind>) {
            store.registrars<Kind>().forEach(
                [](Kind, const auto& registrar) { (void)registrar.value(); });
        });
        (void)store.sharedSettings().value();
        store.registrar(LRKey::returnKey).setValue(LRShortcutConfiguration{commandE});
        queue.drain();
    }
    PlistUserDefaults again(file);
    check(!again.movedAsideTo());
    ManualMainQueue queue;
    ConfigurationStore store(again, queue);
    check(store.registrar(LRKey::returnKey).value().shortcut == commandE);
    return 0;
}
