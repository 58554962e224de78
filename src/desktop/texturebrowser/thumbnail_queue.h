#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

// Which thumbnail the decoding thread makes next. The entries the window
// shows come first, in the order given; then the rest, from the one after
// the last shown onwards (where the user is likely to scroll), round to the
// start. Each entry is handed out once, however often the shown ones change.
// The thread waits for the window's first word on what it shows, so that
// the first thumbnails are the ones in sight. Safe between threads.
class ThumbnailQueue {
public:
    // The list has COUNT entries (before it, Next waits).
    void Start(std::size_t count);
    // The entries shown now (indices into the list), replacing those shown
    // before.
    void Show(std::vector<int> shown);
    // Ends every wait: Next gives -1 from now on.
    void Stop();

    struct Pick {
        int index = -1;  // -1: nothing left, or stopped
        bool shown = false;
    };
    Pick Next();
    // Whether a shown entry is still to be handed out.
    bool ShownLeft() const;

private:
    int NextInOrder();

    mutable std::mutex m_mutex;
    std::condition_variable m_told;
    bool m_started = false;
    bool m_shownKnown = false;
    bool m_stopped = false;
    std::vector<char> m_given;
    std::size_t m_left = 0;
    std::vector<int> m_shown;
    std::size_t m_shownAt = 0;
    std::size_t m_resumeAt = 0;
};
