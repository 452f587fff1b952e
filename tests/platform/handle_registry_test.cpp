#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/handle_registry.hpp"

namespace velora {
namespace {

struct Tag;

// System objects stand-ins: references to ints, equal by value, hashed by parity so that
// unequal objects share buckets; every release is counted per object.
class FakeSystem {
  public:
    const void* make(int value) {
        objects_.push_back(std::make_unique<int>(value));
        return objects_.back().get();
    }
    HandleRegistry<Tag>::Operations operations() {
        return {
            .hash =
                [](const void* o) {
                    return static_cast<std::size_t>(*static_cast<const int*>(o) % 2);
                },
            .equal =
                [](const void* a, const void* b) {
                    return *static_cast<const int*>(a) == *static_cast<const int*>(b);
                },
            .release = [this](const void* o) { ++releases_[o]; },
        };
    }
    [[nodiscard]] int releases(const void* object) const {
        auto found = releases_.find(object);
        return found == releases_.end() ? 0 : found->second;
    }

  private:
    std::vector<std::unique_ptr<int>> objects_;
    std::map<const void*, int> releases_;
};

TEST(HandleRegistryTest, EqualObjectsShareOneIdAndOwnerAndEveryReferenceIsReleasedOnce) {
    FakeSystem system;
    const void* first = system.make(7);
    const void* again = system.make(7);  // another reference to an equal object
    const void* other = system.make(9);  // same bucket, not equal
    {
        HandleRegistry<Tag> registry(system.operations());
        const auto a = registry.adopt(first);
        const auto b = registry.adopt(again);
        const auto c = registry.adopt(other);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.retained.get(), first);
        EXPECT_EQ(b.retained.get(), first);
        EXPECT_NE(a, c);
        // The equal object's reference was given back at once; the others are held.
        EXPECT_EQ(system.releases(again), 1);
        EXPECT_EQ(system.releases(first), 0);
        EXPECT_EQ(system.releases(other), 0);
        EXPECT_EQ(registry.liveCount(), 2U);
    }
    EXPECT_EQ(system.releases(first), 1);
    EXPECT_EQ(system.releases(again), 1);
    EXPECT_EQ(system.releases(other), 1);
}

TEST(HandleRegistryTest, AReleasedObjectGetsANewIdAndNullNamesNothing) {
    FakeSystem system;
    HandleRegistry<Tag> registry(system.operations());
    EXPECT_EQ(registry.adopt(nullptr), PlatformHandle<Tag>{});

    std::uint64_t firstId = 0;
    const void* first = system.make(4);
    {
        const auto handle = registry.adopt(first);
        firstId = handle.id;
        auto copy = handle;  // copies share the one reference
    }
    EXPECT_EQ(system.releases(first), 1);
    EXPECT_EQ(registry.liveCount(), 0U);

    const void* later = system.make(4);
    const auto handle = registry.adopt(later);
    EXPECT_NE(handle.id, firstId);
    EXPECT_EQ(handle.retained.get(), later);
    EXPECT_EQ(system.releases(later), 0);
}

TEST(HandleRegistryTest, EntriesOfReleasedObjectsDoNotPileUp) {
    FakeSystem system;
    HandleRegistry<Tag> registry(system.operations());
    for (std::uint64_t i = 0; i < 3 * HandleRegistry<Tag>::sweepInterval; ++i)
        (void)registry.adopt(system.make(static_cast<int>(i)));
    EXPECT_EQ(registry.liveCount(), 0U);
    EXPECT_LT(registry.entryCount(), HandleRegistry<Tag>::sweepInterval);
}

}  // namespace
}  // namespace velora
