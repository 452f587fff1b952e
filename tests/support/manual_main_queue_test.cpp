#include "support/manual_main_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace velora {
namespace {

TEST(ManualMainQueue, PostedWorkWaitsForDrainAndRunsInOrder) {
    ManualMainQueue queue;
    std::vector<int> ran;
    queue.post([&] { ran.push_back(1); });
    queue.post([&] {
        ran.push_back(2);
        queue.post([&] { ran.push_back(3); });
    });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(ManualMainQueue, RunSyncOnTheMainThreadRunsAtOnce) {
    ManualMainQueue queue;
    bool ran = false;
    queue.runSync([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(ManualMainQueue, RunSyncFromAnotherThreadRunsOnTheMainThreadAndWaits) {
    ManualMainQueue queue;
    std::atomic<int> answered{0};
    std::thread::id ranOn;
    std::thread worker([&] {
        int result = 0;
        queue.runSync([&] {
            ranOn = std::this_thread::get_id();
            result = 42;
        });
        answered = result;
    });
    ASSERT_TRUE(queue.drainUntil([&] { return answered.load() != 0; }, std::chrono::seconds(10)));
    worker.join();
    EXPECT_EQ(answered.load(), 42);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace velora
