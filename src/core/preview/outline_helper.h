#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/model/vector3.h"

namespace vexlume {

// How one particle of the outline view looks at a moment: its diamond's
// lowest corner in the camera's space, its size, grey and opacity (see
// SceneSink::Diamond).
struct OutlineLook {
    Vector3 corner;
    float size = 0.0f;
    float grey = 0.0f;
    float alpha = 0.0f;
};

// A second thread for the outline view's largest layers: while the frame's
// own thread draws the particles one after another, it works out where the
// next ones stand and how they look, a batch at a time, ahead. A batch the
// drawing reaches before the helper took it up is worked out by the drawing
// thread itself: on a busy machine, where the helper may not run at all,
// the frame costs what it costs alone. The frame's pixels are the same as
// with one thread: each particle is worked out by the same arithmetic and
// drawn in the same order. Keep one for many frames: its thread and its
// room for the looks are made once, at the first layer that needs them,
// and grow only for a larger one.
class OutlineHelper {
public:
    // Works out the look of particle n into `look`; `context` is the
    // caller's, read by both threads.
    using Produce = void (*)(const void* context, std::size_t n, OutlineLook& look);

    OutlineHelper() = default;
    ~OutlineHelper();
    OutlineHelper(const OutlineHelper&) = delete;
    OutlineHelper& operator=(const OutlineHelper&) = delete;

    // Starts working out the looks of particles 0 to count - 1 (fewer than
    // 2^32). Every one of them must be taken (Take) before the next Start,
    // and before `context` goes.
    void Start(std::size_t count, Produce produce, const void* context);
    // Particle n's look, once worked out: n from 0 up.
    const OutlineLook& Take(std::size_t n);

private:
    void Run();
    // Takes up the next batch of the layer `generation` and works it out;
    // false when none is left (or the layer is over).
    bool WorkOutNext(std::uint32_t generation, std::size_t count, Produce produce,
                     const void* context);

    std::vector<OutlineLook> m_looks;
    // Of each batch: whether its looks are worked out.
    std::unique_ptr<std::atomic<std::uint8_t>[]> m_done;
    std::size_t m_batches = 0;  // room in m_done
    // The layer's number (high 32 bits) and its next batch to take up.
    std::atomic<std::uint64_t> m_next{0};
    std::uint32_t m_generation = 0;
    std::size_t m_count = 0;
    Produce m_produce = nullptr;
    const void* m_context = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};

}  // namespace vexlume
