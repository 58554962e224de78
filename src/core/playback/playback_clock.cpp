#include "core/playback/playback_clock.h"

#include <algorithm>
#include <iterator>

#include "core/model/particle_doc.h"

void PlaybackClock::Play() {
    if (m_playing) return;
    m_playing = true;
    // The time spent paused does not count.
    m_doc.RestartTickCount();
}

void PlaybackClock::Pause() {
    if (!m_playing) return;
    // The clock stands where the last tick left it.
    m_playing = false;
}

void PlaybackClock::Slower() {
    const float* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), m_speed);
    if (at == std::end(kSpeeds)) {
        m_speed = 1.0f;
        return;
    }
    if (at != std::begin(kSpeeds)) m_speed = *(at - 1);
}

void PlaybackClock::Faster() {
    const float* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), m_speed);
    if (at == std::end(kSpeeds)) {
        m_speed = 1.0f;
        return;
    }
    if (at + 1 != std::end(kSpeeds)) m_speed = *(at + 1);
}

void PlaybackClock::Tick() {
    if (m_playing) m_doc.UpdateTime(m_speed);
}

void PlaybackClock::Seek(float seconds) {
    m_doc.m_fTime = std::max(seconds, 0.0f);
    m_doc.RestartTickCount();
}

void PlaybackClock::Step(int frames) {
    const double time = double{m_doc.m_fTime} + frames * double{kFrameSeconds};
    Seek(static_cast<float>(std::max(time, 0.0)));
}

float PlaybackClock::Time() const { return m_doc.m_fTime; }
