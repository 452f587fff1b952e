// What the engine hands to the automation thread, and what it decides without it: merged
// held keys, a queue that is full, and a Lightroom that does not answer.

#include <gtest/gtest.h>

#include "engine/lr_action_report.hpp"
#include "engine_fixture.hpp"

namespace velora {
namespace {

using testing::EngineWorld;
using testing::finderPid;
using testing::keyEvent;
using testing::lightroomPid;

constexpr std::uint64_t commandShift = 0x120000;
constexpr std::uint16_t keyE = 14;  // exposure up
constexpr std::uint16_t keyC = 8;   // contrast up
constexpr std::uint16_t keyM = 46;  // a menu command

struct DispatchWorld : EngineWorld {
    DispatchWorld() {
        accessibility.setCallDelay(lightroomPid, std::chrono::microseconds(0));
        makeEngine();
        bindSlider(LRSlider::exposure, keyE);
        bindSlider(LRSlider::contrast, keyC);
        store.registrar(LRMenuItem::zoomIn)
            .setValue(LRShortcutConfiguration{Shortcut{keyM, commandShift}});
        queue.drain();
        listener = engine->actionReports().listen(
            [this](const LRActionReport& report) { reports.push_back(report); });
    }
    void bindSlider(LRSlider slider, std::uint16_t key) {
        store.registrar(slider).setValue(
            LRSliderConfiguration{std::nullopt, std::nullopt, Shortcut{key, commandShift}});
    }
    TapVerdict down(std::uint16_t key, std::int32_t target = lightroomPid) {
        return engine->handleEvent(keyEvent(tapEventType::keyDown, key, commandShift, target));
    }
    double exposure() {
        return std::get<double>(*accessibility.attribute(
            *accessibility.element(lightroomPid, "slider.exposure"), "AXValue"));
    }

    std::vector<LRActionReport> reports;
    Subscription listener;
};

TEST(AutomationDispatch, AHeldKeysStepsMergeIntoOneReadAndOneWrite) {
    DispatchWorld world;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(world.down(keyE), TapVerdict::swallow);
    EXPECT_EQ(world.automation.pending(), 1u);
    EXPECT_TRUE(world.accessibility.changes().empty());  // nothing ran yet
    world.runAutomation();
    ASSERT_EQ(world.accessibility.changes().size(), 1u);
    EXPECT_DOUBLE_EQ(world.exposure(), 0.5);
    ASSERT_EQ(world.reports.size(), 1u);
    EXPECT_EQ(world.reports.front().presses, 5u);
    EXPECT_TRUE(world.reports.front().performed());
}

// Steps of another slider, or another kind of action, in between: no merge jumps over them,
// and each press of a menu command runs.
TEST(AutomationDispatch, AMergeNeverJumpsOverAnotherJob) {
    DispatchWorld world;
    for (auto key : {keyE, keyE, keyC, keyE, keyM, keyM, keyE}) (void)world.down(key);
    EXPECT_EQ(world.automation.pending(), 6u);  // E+E, C, E, M, M, E
    world.runAutomation();
    std::vector<std::size_t> presses;
    for (const auto& report : world.reports) presses.push_back(report.presses);
    EXPECT_EQ(presses, (std::vector<std::size_t>{2, 1, 1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(world.exposure(), 0.4);
}

TEST(AutomationDispatch, AKeyThatFindsTheQueueFullIsSwallowedAndReported) {
    DispatchWorld world;
    // Sliders and menu commands alternating never merge.
    for (std::size_t i = 0; i < AutomationQueue::defaultCapacity; ++i) {
        EXPECT_EQ(world.down(i % 2 == 0 ? keyE : keyM), TapVerdict::swallow);
    }
    EXPECT_TRUE(world.reports.empty());
    EXPECT_EQ(world.down(keyC), TapVerdict::swallow);
    ASSERT_EQ(world.reports.size(), 1u);
    ASSERT_TRUE(world.reports.back().failure);
    EXPECT_EQ(plainReason(*world.reports.back().failure), "Lightroom is not keeping up");
    EXPECT_NE(world.output.str().find("lightroomNotKeepingUp"), std::string::npos);
    // Still the order kept: the queue then runs what it holds.
    world.runAutomation();
    EXPECT_EQ(world.reports.size(), 1u + AutomationQueue::defaultCapacity);
}

// A hung Lightroom costs the first key one messaging timeout; every key after it is
// swallowed at once without a call, until the probe hears Lightroom answer again.
TEST(AutomationDispatch, AHungLightroomCostsOneTimeoutPerHangNotPerKey) {
    DispatchWorld world;
    world.accessibility.setHung(lightroomPid, true);
    world.accessibility.resetCounters();
    const auto timedOutBefore = world.accessibility.timedOutCallCount();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(world.down(i % 2 == 0 ? keyE : keyM), TapVerdict::swallow);
        // Keys of other applications never wait for any of this.
        const auto calls = world.accessibility.totalCallCount();
        EXPECT_EQ(world.down(keyE, finderPid), TapVerdict::pass);
        EXPECT_EQ(world.accessibility.totalCallCount(), calls);
    }
    EXPECT_EQ(world.accessibility.timedOutCallCount() - timedOutBefore, 1u);
    ASSERT_EQ(world.reports.size(), 10u);
    for (const auto& report : world.reports) {
        ASSERT_TRUE(report.failure);
        EXPECT_EQ(plainReason(*report.failure), "Lightroom is not responding");
    }
    EXPECT_TRUE(world.engine->responsiveness().isMarked(lightroomPid));

    // The probe asks once per drain while Lightroom still does not answer...
    world.runAutomation();
    EXPECT_TRUE(world.engine->responsiveness().isMarked(lightroomPid));
    // ...and clears the mark at the first drain after it answers again.
    world.accessibility.setHung(lightroomPid, false);
    world.runAutomation();
    EXPECT_FALSE(world.engine->responsiveness().isMarked(lightroomPid));
    EXPECT_EQ(world.down(keyE), TapVerdict::swallow);
    world.runAutomation();
    EXPECT_DOUBLE_EQ(world.exposure(), 0.1);
    EXPECT_TRUE(world.reports.back().performed());
}

// A job that meets the hang (Lightroom stopped answering after the focus check) marks the
// process too.
TEST(AutomationDispatch, AJobThatCannotCompleteMarksTheProcess) {
    DispatchWorld world;
    EXPECT_EQ(world.down(keyE), TapVerdict::swallow);
    world.accessibility.setHung(lightroomPid, true);
    world.automation.drain();
    EXPECT_TRUE(world.engine->responsiveness().isMarked(lightroomPid));
    world.queue.drain();
    ASSERT_EQ(world.reports.size(), 1u);
    EXPECT_EQ(plainReason(*world.reports.front().failure), "Lightroom is not responding");
    world.accessibility.setHung(lightroomPid, false);
}

}  // namespace
}  // namespace velora
