// The order the texture browser makes its thumbnails in.
#include "desktop/texturebrowser/thumbnail_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

namespace {

std::vector<int> Drain(ThumbnailQueue& queue, int most = 100) {
    std::vector<int> order;
    for (int i = 0; i < most; ++i) {
        const int index = queue.Next().index;
        if (index < 0) break;
        order.push_back(index);
    }
    return order;
}

// Those in sight first, in the order given; then on from the last of them,
// round to the start; each once. Entries outside the list are passed over.
TEST(ThumbnailQueueTest, ShownFirstThenOnwardsRoundToTheStart) {
    struct Case {
        std::size_t count;
        std::vector<int> shown;
        std::vector<int> order;
    };
    const Case cases[] = {
        {5, {}, {0, 1, 2, 3, 4}},
        {6, {3, 4}, {3, 4, 5, 0, 1, 2}},
        {6, {5}, {5, 0, 1, 2, 3, 4}},
        {4, {2, 9, -1, 2}, {2, 3, 0, 1}},
        {0, {0}, {}},
    };
    for (const Case& c : cases) {
        ThumbnailQueue queue;
        queue.Start(c.count);
        queue.Show(c.shown);
        EXPECT_EQ(Drain(queue), c.order) << c.count << " entries";
    }
}

// A new view (the user scrolled) comes before the rest; what was made
// already is not made again.
TEST(ThumbnailQueueTest, ANewViewComesFirstAndNothingTwice) {
    ThumbnailQueue queue;
    queue.Start(10);
    queue.Show({0, 1, 2});
    ThumbnailQueue::Pick pick = queue.Next();
    EXPECT_EQ(pick.index, 0);
    EXPECT_TRUE(pick.shown);
    EXPECT_TRUE(queue.ShownLeft());
    queue.Show({1, 2});
    EXPECT_EQ(queue.Next().index, 1);
    EXPECT_EQ(queue.Next().index, 2);
    EXPECT_FALSE(queue.ShownLeft());
    pick = queue.Next();
    EXPECT_EQ(pick.index, 3);
    EXPECT_FALSE(pick.shown);
    queue.Show({8, 2, 9});  // scrolled to the end
    EXPECT_TRUE(queue.ShownLeft());
    EXPECT_EQ(Drain(queue), (std::vector<int>{8, 9, 4, 5, 6, 7}));
}

// The thread waits for the list and for the window's first word on what it
// shows; stopping ends the wait.
TEST(ThumbnailQueueTest, WaitsForTheWindowAndStopEndsTheWait) {
    using namespace std::chrono_literals;
    ThumbnailQueue queue;
    auto first = std::async(std::launch::async, [&] { return queue.Next().index; });
    queue.Start(4);
    EXPECT_EQ(first.wait_for(50ms), std::future_status::timeout);
    queue.Show({2});
    EXPECT_EQ(first.get(), 2);

    ThumbnailQueue stopped;
    auto waiting = std::async(std::launch::async, [&] { return stopped.Next().index; });
    EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
    stopped.Stop();
    EXPECT_EQ(waiting.get(), -1);
    stopped.Start(3);
    stopped.Show({});
    EXPECT_EQ(stopped.Next().index, -1);
}

}  // namespace
