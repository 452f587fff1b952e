// Importing a mapping file with every case of every kind bound into a configuration kept in
// a user defaults file: the time of the import with every write it causes, and how many
// times the file is written ("writes" per import).
//
//   build-release/bench/velora_bench_import
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "mapping/mapping_transfer.hpp"
#include "platform/plist/plist_user_defaults.hpp"
#include "platform/simulated/memory_user_defaults.hpp"
#include "support/manual_main_queue.hpp"

namespace velora {
namespace {

namespace fs = std::filesystem;

// Passes everything to the file's defaults and counts the synchronisations that wrote the
// file (those made when something had changed since the last).
class CountingDefaults final : public UserDefaults {
  public:
    explicit CountingDefaults(PlistUserDefaults& file) : file_(file) {}
    std::optional<PropertyData> data(const std::string& key) const override {
        return file_.data(key);
    }
    std::optional<std::int64_t> integer(const std::string& key) const override {
        return file_.integer(key);
    }
    std::optional<bool> boolean(const std::string& key) const override {
        return file_.boolean(key);
    }
    std::optional<PropertyValue> value(const std::string& key) const override {
        return file_.value(key);
    }
    PropertyDictionary allEntries() const override { return file_.allEntries(); }
    void set(const std::string& key, PropertyValue value) override { file_.set(key, value); }
    void remove(const std::string& key) override { file_.remove(key); }
    bool synchronize() override {
        if (file_.changeCount() != written_) ++writes;
        written_ = file_.changeCount();
        return file_.synchronize();
    }
    void registerDefaults(const PropertyDictionary& defaults) override {
        file_.registerDefaults(defaults);
    }

    int writes = 0;

  private:
    PlistUserDefaults& file_;
    std::uint64_t written_ = 0;
};

// A distinct shortcut for every number: key codes 0-99 under each modifier combination.
Shortcut distinctShortcut(std::size_t index) {
    return Shortcut(static_cast<std::int64_t>(index % 100), (index / 100 + 1) << 17);
}

// The export of a configuration with every case bound and every slider given a step.
std::string everyCaseBoundFile() {
    MemoryUserDefaults defaults;
    ManualMainQueue queue;
    ConfigurationStore store(defaults, queue);
    std::size_t next = 0;
    forEachKind([&]<class Kind>(std::type_identity<Kind>) {
        store.registrars<Kind>().forEach([&](Kind, auto& registrar) {
            auto record = registrar.value();
            if constexpr (std::is_same_v<Kind, LRSlider>) {
                record = {2.0, distinctShortcut(next++), distinctShortcut(next++)};
            } else {
                record.shortcut = distinctShortcut(next++);
                if constexpr (std::is_same_v<Kind, LRDevelopPreset>)
                    record.preset = Preset{"Folder", "Preset"};
            }
            registrar.setValue(record);
        });
    });
    queue.drain();
    return *toJsonText(currentMappingFile(store));
}

void BM_ImportEveryCaseBound(benchmark::State& state) {
    auto pattern = (fs::temp_directory_path() / "velora-import-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    const auto mappingFile = folder / "mappings.json";
    std::ofstream(mappingFile) << everyCaseBoundFile();
    const auto defaultsFile = folder / "defaults.plist";

    int writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(defaultsFile);
        {
            PlistUserDefaults file(defaultsFile);
            CountingDefaults defaults(file);
            ManualMainQueue queue;
            ConfigurationStore store(defaults, queue);
            (void)store.sharedSettings();
            forEachKind(
                [&]<class Kind>(std::type_identity<Kind>) { (void)store.registrars<Kind>(); });
            state.ResumeTiming();
            // The import as the menu runs it: one piece of work on the main queue, and
            // every write it causes.
            queue.post([&] {
                if (!importMappings(store, mappingFile)) state.SkipWithError("import failed");
            });
            queue.drain();
            state.PauseTiming();
            writes = defaults.writes;
        }
        state.ResumeTiming();
    }
    state.counters["writes"] = writes;
    fs::remove_all(folder);
}
BENCHMARK(BM_ImportEveryCaseBound)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velora

BENCHMARK_MAIN();
