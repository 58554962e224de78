#include "core/preview/outline_helper.h"

namespace vexlume {

namespace {
// The looks of a batch: few enough that the drawing thread seldom waits
// for one the helper is working on, many enough that taking one up costs
// nothing beside it.
constexpr std::size_t kBatch = 512;
}  // namespace

OutlineHelper::~OutlineHelper() {
    if (!m_thread.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void OutlineHelper::Start(std::size_t count, Produce produce, const void* context) {
    const std::size_t batches = (count + kBatch - 1) / kBatch;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Every batch of the last layer was worked out and taken: neither
        // thread works on it any more, and the helper, whose next taking up
        // sees the new layer's number, takes up none of it.
        if (m_looks.size() < count) m_looks.resize(count);
        if (m_batches < batches) {
            m_done = std::make_unique<std::atomic<std::uint8_t>[]>(batches);
            m_batches = batches;
        }
        for (std::size_t b = 0; b < batches; ++b) m_done[b].store(0, std::memory_order_relaxed);
        m_count = count;
        m_produce = produce;
        m_context = context;
        ++m_generation;
        m_next.store(std::uint64_t{m_generation} << 32, std::memory_order_release);
    }
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_wake.notify_one();
}

bool OutlineHelper::WorkOutNext(std::uint32_t generation, std::size_t count, Produce produce,
                                const void* context) {
    std::uint64_t next = m_next.load(std::memory_order_acquire);
    std::size_t batch = 0;
    do {
        batch = static_cast<std::size_t>(next & 0xffffffffu);
        if ((next >> 32) != generation || batch * kBatch >= count) return false;
    } while (!m_next.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel));
    const std::size_t first = batch * kBatch;
    const std::size_t last = first + kBatch < count ? first + kBatch : count;
    OutlineLook* const looks = m_looks.data();
    for (std::size_t n = first; n < last; ++n) produce(context, n, looks[n]);
    m_done[batch].store(1, std::memory_order_release);
    return true;
}

const OutlineLook& OutlineHelper::Take(std::size_t n) {
    const std::size_t batch = n / kBatch;
    while (m_done[batch].load(std::memory_order_acquire) == 0) {
        // Not yet worked out: the next batch nobody took up is worked out
        // here (this one's, or one ahead while the helper finishes this
        // one); with none left, the helper is finishing this one.
        if (!WorkOutNext(m_generation, m_count, m_produce, m_context)) std::this_thread::yield();
    }
    return m_looks[n];
}

void OutlineHelper::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    std::uint32_t seen = m_generation - 1;
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
        if (m_stop) return;
        seen = m_generation;
        const std::size_t count = m_count;
        const Produce produce = m_produce;
        const void* context = m_context;
        lock.unlock();
        while (WorkOutNext(seen, count, produce, context)) {
        }
        lock.lock();
    }
}

}  // namespace vexlume
