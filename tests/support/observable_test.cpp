#include "support/observable.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velora {
namespace {

TEST(Observable, NotifiesEveryAssignmentUntilTheTokenIsGone) {
    Observable<int> value(1);
    std::vector<int> seen;
    {
        auto token = value.subscribe([&](const int& v) { seen.push_back(v); });
        value.set(2);
        value.set(2);
    }
    value.set(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
    EXPECT_EQ(value.value(), 3);
}

TEST(Observable, SubscribeAndReceiveStartsWithTheCurrentValue) {
    Observable<std::string> value("a");
    std::vector<std::string> seen;
    auto token = value.subscribeAndReceive([&](const std::string& v) { seen.push_back(v); });
    value.set("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(Broadcast, KeepsNoHistoryAndSurvivesSelfCancellation) {
    Broadcast<int> stream;
    stream.send(1);
    std::vector<int> seen;
    Subscription token;
    token = stream.listen([&](const int& v) {
        seen.push_back(v);
        token.reset();
    });
    stream.send(2);
    stream.send(3);
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_EQ(stream.listenerCount(), 0u);
}

TEST(Subscription, MayOutliveItsSource) {
    Subscription token;
    {
        Broadcast<int> stream;
        token = stream.listen([](const int&) {});
    }
    token.reset();
    EXPECT_FALSE(token.active());
}

}  // namespace
}  // namespace velora
