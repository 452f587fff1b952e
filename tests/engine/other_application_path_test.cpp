// The path every keystroke typed in any other application takes must stay cheap: no
// Accessibility call and no allocation. This executable replaces the global operator new to
// count allocations, so it holds only this test.

#include <gtest/gtest.h>

#include "allocation_counter.hpp"
#include "engine_fixture.hpp"

namespace velora {
namespace {

using testing::EngineWorld;
using testing::finderPid;
using testing::keyEvent;

// The system log takes the line without our code copying it.
class CountingLog final : public Log {
  public:
    [[nodiscard]] bool isEnabled(LogLevel) const override { return true; }
    void write(LogLevel, std::string_view) override { ++lines; }
    std::size_t lines = 0;
};

TEST(OtherApplicationPath, MakesNoAccessibilityCallAndAllocatesNothing) {
    CountingLog log;
    EngineWorld world(&log);
    world.makeEngine();
    // Bound in Lightroom: the same shortcut typed elsewhere must not even be looked up.
    world.store.registrar(LRSlider::exposure)
        .setValue(LRSliderConfiguration{std::nullopt, std::nullopt, Shortcut{14, 0x120000}});
    world.queue.drain();
    world.accessibility.resetCounters();

    struct Case {
        std::uint32_t type;
        std::uint16_t keyCode;
        std::uint64_t flags;
    };
    const Case cases[] = {
        {tapEventType::keyDown, 14, 0x120000},  // bound
        {tapEventType::keyUp, 14, 0x120000},
        {tapEventType::keyDown, 0, 0},  // plain typing
        {tapEventType::keyUp, 0, 0x10000},
        {tapEventType::keyDown, 53, 0x60000},  // Shift+Control+Escape is no toggle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyCode);
        const auto event = keyEvent(c.type, c.keyCode, c.flags, finderPid);
        const auto before = testing::allocationCount();
        const auto verdict = world.engine->handleEvent(event);
        const auto allocated = testing::allocationCount() - before;
        EXPECT_EQ(verdict, TapVerdict::pass);
        EXPECT_EQ(allocated, 0u);
    }
    EXPECT_EQ(world.accessibility.totalCallCount(), 0u);
    // Another application's keys are none of the permission check's business.
    EXPECT_EQ(log.lines, 0u);
    EXPECT_EQ(world.inputAccess.checkCount(), 0u);
}

TEST(OtherApplicationPath, TheCounterSeesAllocations) {
    const auto before = testing::allocationCount();
    int* volatile value = new int(3);  // volatile: the pair may not be optimised away
    delete value;
    EXPECT_EQ(testing::allocationCount() - before, 1u);
}

}  // namespace
}  // namespace velora
