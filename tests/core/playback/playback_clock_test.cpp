#include "core/playback/playback_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/document/particle_doc.h"

namespace {

// A document whose clock reads a counter the test moves.
struct Clocked {
    std::uint32_t now = 1000;
    CParticleDoc doc{[this] { return now; }};
    PlaybackClock clock{doc};
};

TEST(PlaybackClock, OneTimesIsTheEffectsOwnClock) {
    Clocked a;
    CParticleDoc plain([&a] { return a.now; });
    a.now = 1250;
    a.clock.Tick();
    plain.UpdateTime();
    EXPECT_EQ(a.doc.m_fTime, plain.m_fTime);
    EXPECT_FLOAT_EQ(a.doc.m_fTime, 0.25f);
}

// Paused, the clock stands; the time spent paused is not counted when play
// resumes.
TEST(PlaybackClock, PausedTheClockStands) {
    Clocked c;
    c.now = 1500;
    c.clock.Tick();
    const float at = c.doc.m_fTime;
    c.clock.Pause();
    c.now = 9000;
    c.clock.Tick();
    EXPECT_EQ(c.doc.m_fTime, at);
    c.clock.Play();
    c.now = 9100;
    c.clock.Tick();
    EXPECT_FLOAT_EQ(c.doc.m_fTime, at + 0.1f);
}

// At half speed 400 ms of real time move the clock by 0.2 s.
TEST(PlaybackClock, SpeedScalesTheTimePassed) {
    Clocked c;
    c.clock.SetSpeed(0.5f);
    c.now = 1400;
    c.clock.Tick();
    EXPECT_FLOAT_EQ(c.doc.m_fTime, 0.2f);
    c.clock.SetSpeed(4.0f);
    c.now = 1500;
    c.clock.Tick();
    EXPECT_FLOAT_EQ(c.doc.m_fTime, 0.6f);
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
    EXPECT_EQ(c.doc.m_fTime, 1.0f);
    c.clock.Step(1);
    EXPECT_FLOAT_EQ(c.doc.m_fTime, 1.02f);
    c.clock.Step(-3);
    EXPECT_FLOAT_EQ(c.doc.m_fTime, 0.96f);
    c.clock.Seek(0.01f);
    c.clock.Step(-1);
    EXPECT_EQ(c.doc.m_fTime, 0.0f);  // never before 0
    c.clock.Seek(-5.0f);
    EXPECT_EQ(c.doc.m_fTime, 0.0f);
    // A seek while playing does not count the time before it.
    c.clock.Play();
    c.now = 5000;
    c.clock.Seek(2.0f);
    c.now = 5020;
    c.clock.Tick();
    EXPECT_FLOAT_EQ(c.doc.m_fTime, 2.02f);
}

}  // namespace
