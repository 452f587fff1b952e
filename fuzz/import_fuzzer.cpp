// The mapping file import on arbitrary bytes: JSON mapping files, older property-list
// exports and the keyed archives inside them. Besides not crashing or running away with
// memory: bytes that are refused change no record and write nothing, bytes that are
// accepted as a current file leave a configuration that exports and imports back to
// itself, and an archived shortcut never carries more than the four modifier flags.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "mapping/keyed_archive_reader.hpp"
#include "mapping/mapping_transfer.hpp"
#include "platform/plist/property_list_guards.hpp"
#include "platform/simulated/memory_user_defaults.hpp"
#include "support/manual_main_queue.hpp"

namespace {

using namespace velora;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

struct World {
    MemoryUserDefaults defaults;
    ManualMainQueue queue;
    ConfigurationStore store{defaults, queue};
};

void checkImport(std::string_view bytes) {
    World world;
    const auto before = currentMappingFile(world.store);
    const auto imported = applyMappingData(world.store, bytes, "fuzz");
    world.queue.drain();
    if (!imported) {
        check(currentMappingFile(world.store) == before);
        check(world.defaults.allEntries().empty());
        return;
    }
    if (*imported == ImportedForm::older) return;
    // What was imported exports and imports back to the same configuration (a step that is
    // not finite cannot come from JSON, so the export cannot fail).
    const auto exported = toJsonText(currentMappingFile(world.store));
    check(exported.has_value());
    World again;
    check(applyMappingData(again.store, *exported, "fuzz").has_value());
    check(currentMappingFile(again.store) == currentMappingFile(world.store));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)checkPropertyListShape(bytes);
    if (const auto shortcut = readArchivedShortcut(std::span(data, size))) {
        check((shortcut->modifierFlags & ~ModifierFlag::modifierMask) == 0);
    }
    checkImport(bytes);
    return 0;
}
