// The engine's decision for one key event, on the three paths a key takes, and the hand-off
// from the tap thread to the main thread and back.
//
//   build/bench/velora_bench_engine --benchmark_repetitions=10
//                                   --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine_fixture.hpp"

namespace velora {
namespace {

using testing::EngineWorld;
using testing::finderPid;
using testing::keyEvent;
using testing::lightroomPid;

constexpr std::uint64_t shiftCommand = 0x120000;

// The system log takes the line; nothing is kept.
class NullLog final : public Log {
  public:
    [[nodiscard]] bool isEnabled(LogLevel) const override { return true; }
    void write(LogLevel, std::string_view) override {}
};

struct BenchWorld {
    BenchWorld() : world(&log) {
        world.makeEngine();
        auto& exposure = world.store.registrar(LRSlider::exposure);
        exposure.setValue(LRSliderConfiguration{std::nullopt, Shortcut{13, shiftCommand},
                                                Shortcut{14, shiftCommand}});
        world.queue.drain();
    }
    NullLog log;
    EngineWorld world;
};

// Every keystroke typed in any other application takes this path.
void keyInOtherApplication(benchmark::State& state) {
    BenchWorld bench;
    const auto event = keyEvent(tapEventType::keyDown, 14, shiftCommand, finderPid);
    for (auto _ : state) benchmark::DoNotOptimize(bench.world.engine->handleEvent(event));
}
BENCHMARK(keyInOtherApplication);

void unboundKeyInLightroom(benchmark::State& state) {
    BenchWorld bench;
    const auto event = keyEvent(tapEventType::keyDown, 0, 0, lightroomPid);
    for (auto _ : state) benchmark::DoNotOptimize(bench.world.engine->handleEvent(event));
}
BENCHMARK(unboundKeyInLightroom);

// Exposure up and down in turn against the model Lightroom: the verdict (with its focus
// check), then its job on the automation queue: the whole lookup and the write.
void boundSliderKeyInLightroom(benchmark::State& state) {
    BenchWorld bench;
    const TapEvent events[] = {keyEvent(tapEventType::keyDown, 14, shiftCommand, lightroomPid),
                               keyEvent(tapEventType::keyDown, 13, shiftCommand, lightroomPid)};
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.world.engine->handleEvent(events[next]));
        bench.world.runAutomation();
        next ^= 1;
    }
    state.counters["axCalls/key"] =
        benchmark::Counter(static_cast<double>(bench.world.accessibility.totalCallCount()),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(boundSliderKeyInLightroom);

// The q-quantile of the samples (nearest rank), in microseconds.
double quantileMicroseconds(std::vector<std::chrono::nanoseconds> samples, double q) {
    if (samples.empty()) return 0;
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    std::ranges::nth_element(samples, samples.begin() + static_cast<std::ptrdiff_t>(rank));
    return static_cast<double>(samples[rank].count()) / 1000.0;
}

// An event injected on the tap's thread, handed to the main queue, decided there and
// answered back: what every key costs before the decision itself. The counters p50Us and
// p99Us are the median and 99th percentile of the single hand-offs: a key waits for the slow
// ones, which a mean hides.
void tapThreadRoundTrip(benchmark::State& state) {
    BenchWorld bench;
    auto& world = bench.world;
    const auto event = keyEvent(tapEventType::keyDown, 14, shiftCommand, finderPid);
    std::vector<std::chrono::nanoseconds> handOffs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto verdict = world.eventTap.inject(event);
        // The main thread keeps running its queue, as a run loop would, rather than sleeping
        // between looks: the time is the hand-off's, not a poll interval's.
        while (verdict.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            if (world.queue.drain() == 0) std::this_thread::yield();
        }
        benchmark::DoNotOptimize(verdict.get());
        handOffs.push_back(std::chrono::steady_clock::now() - start);
    }
    state.counters["p50Us"] = quantileMicroseconds(handOffs, 0.5);
    state.counters["p99Us"] = quantileMicroseconds(handOffs, 0.99);
}
BENCHMARK(tapThreadRoundTrip)->UseRealTime();

}  // namespace
}  // namespace velora

BENCHMARK_MAIN();
