#pragma once

class CParticleDoc;

// The designer's hold on the preview's clock: play and pause, a speed, a
// step of one frame, a jump to any moment. Playing at 1x is the effect's own
// clock exactly (the real time passed); paused, the clock stands and the
// time that passes is not counted when play resumes.
class PlaybackClock {
public:
    explicit PlaybackClock(CParticleDoc& doc) : m_doc(doc) {}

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
    // The clock at `seconds` (from 0 on).
    void Seek(float seconds);
    // One frame of the timer (20 ms) forward or back, never before 0.
    static constexpr float kFrameSeconds = 0.02f;
    void Step(int frames);
    float Time() const;

private:
    CParticleDoc& m_doc;
    bool m_playing = true;
    float m_speed = 1.0f;
};
