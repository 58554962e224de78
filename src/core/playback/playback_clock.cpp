#include "core/playback/playback_clock.h"

#include <algorithm>
#include <iterator>
#include <utility>

PlaybackClock::PlaybackClock(vexlume::TickSource tickSource)
    : m_tickSource(std::move(tickSource)), m_lastTick(m_tickSource()) {}

void PlaybackClock::SetTickSource(vexlume::TickSource tickSource) {
    m_tickSource = std::move(tickSource);
    m_lastTick = m_tickSource();
}

void PlaybackClock::Play() {
    if (m_playing) return;
    m_playing = true;
    // The time spent paused does not count.
    m_lastTick = m_tickSource();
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
    if (m_playing) UpdateTime();
}

void PlaybackClock::UpdateTime() {
    const std::uint32_t now = m_tickSource();
    std::int32_t delta = static_cast<std::int32_t>(now - m_lastTick);
    if (delta < 0) delta = 0;  // the counter went backwards
    m_lastTick = now;
    // At 1x the step is the milliseconds times the float nearest to 0.001,
    // summed and rounded to float once.
    const double step =
        m_speed == 1.0f ? delta * double{0.001f} : delta * double{0.001f} * double{m_speed};
    m_time = static_cast<float>(double{m_time} + step);
}

void PlaybackClock::Seek(float seconds) {
    m_time = std::max(seconds, 0.0f);
    m_lastTick = m_tickSource();
}

void PlaybackClock::Step(int frames) {
    const double time = double{m_time} + frames * double{kFrameSeconds};
    Seek(static_cast<float>(std::max(time, 0.0)));
}
