/*
 * Hands out list indices to the decoding thread, each at most once: Start sizes the given flags,
 * Show replaces the shown list and rewinds its cursor, and Next serves ungiven shown indices
 * first, then the rest in ring order, all under m_mutex.
 */
#include "desktop/texturebrowser/thumbnail_queue.h"

#include <utility>

void ThumbnailQueue::Start(std::size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_started = true;
    m_given.assign(count, 0);
    m_left = count;
    m_told.notify_all();
}

void ThumbnailQueue::Show(std::vector<int> shown) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shown = std::move(shown);
    m_shownAt = 0;
    m_shownKnown = true;
    m_told.notify_all();
}

void ThumbnailQueue::Stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_told.notify_all();
}

ThumbnailQueue::Pick ThumbnailQueue::Next() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Sleeps until Stop, or until Start and a first Show have both come, in either order.
    m_told.wait(lock, [this] { return m_stopped || (m_started && m_shownKnown); });
    if (m_stopped || m_left == 0) return {};
    while (m_shownAt < m_shown.size()) {
        const int index = m_shown[m_shownAt++];
        if (index < 0 || static_cast<std::size_t>(index) >= m_given.size() ||
            m_given[static_cast<std::size_t>(index)] != 0)
            continue;
        m_given[static_cast<std::size_t>(index)] = 1;
        --m_left;
        // With shown {40} in a list of 100 and no new Show, the calls give 40, then 41 to 99, then
        // 0 onwards.
        m_resumeAt = static_cast<std::size_t>(index) + 1;
        return {index, true};
    }
    return {NextInOrder(), false};
}

int ThumbnailQueue::NextInOrder() {
    const std::size_t count = m_given.size();
    // count is above zero here, because Next returns earlier when m_left is zero, so the modulo
    // never divides by zero.
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (m_resumeAt + step) % count;
        if (m_given[index] != 0) continue;
        m_given[index] = 1;
        --m_left;
        m_resumeAt = index + 1;
        return static_cast<int>(index);
    }
    return -1;
}

bool ThumbnailQueue::ShownLeft() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::size_t at = m_shownAt; at < m_shown.size(); ++at) {
        const int index = m_shown[at];
        if (index >= 0 && static_cast<std::size_t>(index) < m_given.size() &&
            m_given[static_cast<std::size_t>(index)] == 0)
            return true;
    }
    return false;
}
