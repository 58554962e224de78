#include "core/playback/playback_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A clock that reads a counter the test moves.
struct Clocked {
    std::uint32_t now = 1000;
    PlaybackClock clock{[this] { return now; }};
};

// At 1x a tick is the real time passed, exactly as an update of the clock.
TEST(PlaybackClock, OneTimesIsTheRealTimePassed) {
    Clocked a;
    Clocked plain;
    a.now = 1250;
    plain.now = 1250;
    a.clock.Tick();
    plain.clock.UpdateTime();
    EXPECT_EQ(a.clock.Time(), plain.clock.Time());
    EXPECT_FLOAT_EQ(a.clock.Time(), 0.25f);
}

TEST(PlaybackClock, FollowsTheTickCounter) {
    std::uint32_t now = 0xFFFFFF00u;  // 256 ms before the counter wraps
    PlaybackClock clock([&] { return now; });
    EXPECT_EQ(clock.Time(), 0.0f);
    now += 500;  // across the wrap
    clock.UpdateTime();
    EXPECT_FLOAT_EQ(clock.Time(), 0.5f);
    now -= 100;  // backwards: no change of the clock, the tick is taken
    clock.UpdateTime();
    EXPECT_FLOAT_EQ(clock.Time(), 0.5f);
    now += 20;  // one tick of the preview's timer, from the tick taken
    clock.UpdateTime();
    EXPECT_EQ(clock.Time(), 0.52f);
}

TEST(PlaybackClock, StandsStillWhenTicksAreBelowItsPrecision) {
    std::uint32_t now = 1000;
    PlaybackClock clock([&] { return now; });
    clock.Seek(524288.0f);  // 2^19 s: spacing 1/16 s
    now += 20;
    clock.UpdateTime();
    EXPECT_EQ(clock.Time(), 524288.0f);
    now += 40;
    clock.UpdateTime();
    EXPECT_EQ(clock.Time(), 524288.0625f);
}

// Paused, the clock stands; the time spent paused is not counted when play
// resumes.
TEST(PlaybackClock, PausedTheClockStands) {
    Clocked c;
    c.now = 1500;
    c.clock.Tick();
    const float at = c.clock.Time();
    c.clock.Pause();
    c.now = 9000;
    c.clock.Tick();
    EXPECT_EQ(c.clock.Time(), at);
    c.clock.Play();
    c.now = 9100;
    c.clock.Tick();
    EXPECT_FLOAT_EQ(c.clock.Time(), at + 0.1f);
}

// At half speed 400 ms of real time move the clock by 0.2 s.
TEST(PlaybackClock, SpeedScalesTheTimePassed) {
    Clocked c;
    c.clock.SetSpeed(0.5f);
    c.now = 1400;
    c.clock.Tick();
    EXPECT_FLOAT_EQ(c.clock.Time(), 0.2f);
    c.clock.SetSpeed(4.0f);
    c.now = 1500;
    c.clock.Tick();
    EXPECT_FLOAT_EQ(c.clock.Time(), 0.6f);
    for (int i = 0; i < 10; ++i) c.clock.Faster();
    EXPECT_EQ(c.clock.Speed(), 4.0f);
    c.clock.Slower();
    EXPECT_EQ(c.clock.Speed(), 2.0f);
    for (int i = 0; i < 10; ++i) c.clock.Slower();
    EXPECT_EQ(c.clock.Speed(), 0.1f);
}

TEST(PlaybackClock, StepsAndSeeks) {
    Clocked c;
    c.clock.Pause();
    c.clock.Seek(1.0f);
    EXPECT_EQ(c.clock.Time(), 1.0f);
    c.clock.Step(1);
    EXPECT_FLOAT_EQ(c.clock.Time(), 1.02f);
    c.clock.Step(-3);
    EXPECT_FLOAT_EQ(c.clock.Time(), 0.96f);
    c.clock.Seek(0.01f);
    c.clock.Step(-1);
    EXPECT_EQ(c.clock.Time(), 0.0f);  // never before 0
    c.clock.Seek(-5.0f);
    EXPECT_EQ(c.clock.Time(), 0.0f);
    // A seek while playing does not count the time before it.
    c.clock.Play();
    c.now = 5000;
    c.clock.Seek(2.0f);
    c.now = 5020;
    c.clock.Tick();
    EXPECT_FLOAT_EQ(c.clock.Time(), 2.02f);
}

}  // namespace
