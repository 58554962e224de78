#pragma once

#include <cstdint>

#include "core/machine/tick_count.h"

// The preview's clock, and the designer's hold on it: play and pause, a
// speed, a step of one frame, a jump to any moment. Playing at 1x it
// advances by the real time passed between ticks, a single-precision count
// of seconds (so that from about six days on, ticks of under 1/32 s are
// lost in its rounding and the preview stands still); paused, it stands and
// the time that passes is not counted when play resumes.
class PlaybackClock {
public:
    // The clock reads the real tick counter unless another source is given.
    explicit PlaybackClock(vexlume::TickSource tickSource = vexlume::GetTickCount32);
    // Reads its ticks from `tickSource` from now on (a test's own counter in
    // a window that made its clock already); the time stands where it is.
    void SetTickSource(vexlume::TickSource tickSource);

    bool Playing() const { return m_playing; }
    void Play();
    void Pause();
    void Toggle() { m_playing ? Pause() : Play(); }

    // The speeds offered, slowest first.
    static constexpr float kSpeeds[] = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    // The next speed of the list, slower or faster; stays at the ends.
    void Slower();
    void Faster();

    // A tick of the preview's timer: the clock moves on if playing.
    void Tick();
    // Advances the clock by the real time passed since the last update
    // (a tick counter that went back counts as none), at the speed.
    void UpdateTime();
    // The clock at `seconds` (from 0 on).
    void Seek(float seconds);
    // One frame of the timer (20 ms) forward or back, never before 0.
    static constexpr float kFrameSeconds = 0.02f;
    void Step(int frames);
    float Time() const { return m_time; }

private:
    vexlume::TickSource m_tickSource;
    float m_time = 0.0f;
    std::uint32_t m_lastTick;
    bool m_playing = true;
    float m_speed = 1.0f;
};
