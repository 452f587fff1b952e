// Accessibility calls of one slider increment, slider by slider, against the model
// Lightroom Classic 14. On a Mac every call is a round trip into Lightroom, and every key
// press repeats the whole search, so the count is what a key press costs.
//
//   velora_bench_actions                       every slider at 100 µs per call, and the summary
//   velora_bench_actions --benchmark_filter=Summary
//
// Per slider: counter "calls" (Accessibility calls of one increment), the time per
// increment at 100 µs per call. Summary: the minimum, median and maximum of the calls over
// all 85 sliders, with the plug-in routes' settings off and on. With VELORA_BENCH_WRITES set
// to a file name, the summaries also write there every value each increment wrote, one
// line per slider, so that two builds can be compared for the same effects.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "automation/lr_action.hpp"
#include "lightroom_world.hpp"

namespace velora {
namespace {

using testing_support::LightroomWorld;

constexpr std::chrono::microseconds simulatedCallCost{100};

OffsetValueAction increment(LRSlider slider) {
    return OffsetValueAction{
        slider, defaultStep(slider), OffsetValueAction::Direction::forward, {}};
}

// "exposure forward slider.exposure=0.33 ...": what one increment changed in Lightroom.
std::string writtenValues(LRSlider slider, const LightroomWorld& world) {
    std::ostringstream line;
    line.precision(17);
    line << rawValue(slider);
    for (const auto& change : world.ax.changes()) {
        line << ' ' << change.elementId << (change.kind == AXChange::Kind::write ? "=" : "!")
             << change.name;
        if (const auto* number = change.value ? std::get_if<double>(&*change.value) : nullptr) {
            line << ':' << *number;
        }
    }
    return line.str();
}

// The calls of one increment on a fresh model (constrain crop still off, so a transform
// slider's first press is counted with it).
std::uint64_t callsOfIncrement(LRSlider slider, bool pluginRoutesOn, std::ostream* writes) {
    LightroomWorld world;
    if (pluginRoutesOn) {
        world.changeSettings([](Settings& settings) {
            settings.enableBasicDevelopAdjustmentsInLibrary = true;
            settings.enableBasicDevelopAdjustmentsForMasks = true;
        });
    }
    world.ax.resetCounters();
    const bool done = static_cast<bool>(world.run(increment(slider)));
    if (writes) *writes << writtenValues(slider, world) << '\n';
    return done ? world.ax.totalCallCount() : 0;
}

void incrementSlider(benchmark::State& state, LRSlider slider) {
    LightroomWorld world;
    if (!world.loaded) {
        state.SkipWithError("model not loaded");
        return;
    }
    world.ax.setCallDelay(world.pid, simulatedCallCost);
    const auto action = increment(slider);
    std::uint64_t calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.ax.resetCounters();
        state.ResumeTiming();
        const auto result = world.run(action);
        state.PauseTiming();
        if (!result) state.SkipWithError(result.error().text().c_str());
        calls += world.ax.totalCallCount();
        state.ResumeTiming();
    }
    state.counters["calls"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}

void summary(benchmark::State& state, bool pluginRoutesOn) {
    std::vector<std::uint64_t> counts;
    std::ofstream writes;
    if (const char* file = std::getenv("VELORA_BENCH_WRITES")) {
        writes.open(file, std::ios::app);
        writes << "routes " << (pluginRoutesOn ? "on" : "off") << '\n';
    }
    for (auto _ : state) {
        counts.clear();
        for (const auto slider : allCases<LRSlider>()) {
            counts.push_back(
                callsOfIncrement(slider, pluginRoutesOn, writes.is_open() ? &writes : nullptr));
        }
    }
    std::ranges::sort(counts);
    const auto median = counts.size() % 2 == 1
                            ? static_cast<double>(counts[counts.size() / 2])
                            : (static_cast<double>(counts[counts.size() / 2 - 1]) +
                               static_cast<double>(counts[counts.size() / 2])) /
                                  2;
    double total = 0;
    for (const auto count : counts) total += static_cast<double>(count);
    state.counters["sliders"] = static_cast<double>(counts.size());
    state.counters["minCalls"] = static_cast<double>(counts.front());
    state.counters["medianCalls"] = median;
    state.counters["maxCalls"] = static_cast<double>(counts.back());
    state.counters["meanCalls"] = total / static_cast<double>(counts.size());
    state.counters["failed"] = static_cast<double>(std::ranges::count(counts, 0U));
    // At 100 µs per call.
    state.counters["medianMs"] = median * 0.1;
    state.counters["maxMs"] = static_cast<double>(counts.back()) * 0.1;
}

const bool registered = [] {
    for (const auto slider : allCases<LRSlider>()) {
        benchmark::RegisterBenchmark(("Increment/" + std::string(rawValue(slider))).c_str(),
                                     incrementSlider, slider)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    }
    benchmark::RegisterBenchmark("Summary/routesOff", summary, false)->Iterations(1);
    benchmark::RegisterBenchmark("Summary/routesOn", summary, true)->Iterations(1);
    return true;
}();

}  // namespace
}  // namespace velora

BENCHMARK_MAIN();
