#include "core/writers/chunked_text.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/machine/vector_state.h"

namespace vexlume {

namespace {

// Progress is told when the records written pass a multiple of this, and
// at the end.
constexpr std::size_t kProgressStep = 4096;

// A chunk formatted aside: its bytes stay in the output's buffer (a chunk
// is meant to fit); only what overflows it is copied into a string first.
struct Aside {
    std::string overflow;
    StringSink overflowSink{overflow};
    TextOutput out{overflowSink};
};

}  // namespace

void WriteRecordsInChunks(std::size_t count, std::size_t chunk, TextOutput& out,
                          const RecordFormatter& format, Progress* progress) {
    // Every thread below starts with this one's registers.
    ClearUpperVectorState();
    chunk = std::max<std::size_t>(chunk, 1);
    const std::size_t chunks = (count + chunk - 1) / chunk;
    auto tell = [&](std::size_t before, std::size_t written) {
        if (progress == nullptr) return;
        if (written / kProgressStep == before / kProgressStep && written != count) return;
        if (!progress->Report(written, count)) throw Cancelled{};
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>({cores - 1, chunks > 0 ? chunks - 1 : 0, 3});
    if (helpers == 0) {
        for (std::size_t c = 0; c < chunks; ++c) {
            const std::size_t last = std::min(count, (c + 1) * chunk);
            format(c * chunk, last, out);
            out.MaybeFlush();
            tell(c * chunk, last);
        }
        return;
    }

    // Chunks are claimed in order by whichever thread is free, at most
    // `ahead` past the last one written, so that a million records never
    // pile up in memory.
    const std::size_t ahead = 4 * helpers + 4;
    std::vector<std::unique_ptr<Aside>> asides(chunks);
    std::vector<std::unique_ptr<Aside>> spare;  // written chunks' outputs, for reuse
    std::size_t claimed = 0;
    std::size_t written = 0;
    bool stop = false;
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable changed;
    auto claimable = [&] { return claimed < chunks && claimed < written + ahead; };

    auto formatAside = [&](std::size_t c, std::unique_lock<std::mutex>& lock) {
        std::unique_ptr<Aside> aside;
        if (!spare.empty()) {
            aside = std::move(spare.back());
            spare.pop_back();
        }
        lock.unlock();
        if (!aside) aside = std::make_unique<Aside>();
        format(c * chunk, std::min(count, (c + 1) * chunk), aside->out);
        lock.lock();
        asides[c] = std::move(aside);
        changed.notify_all();
    };

    std::vector<std::thread> threads;
    auto finish = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : threads) t.join();
    };
    try {
        for (std::size_t h = 0; h < helpers; ++h) {
            threads.emplace_back([&] {
                std::unique_lock<std::mutex> lock(mutex);
                try {
                    for (;;) {
                        changed.wait(lock, [&] { return stop || failure || claimable(); });
                        if (stop || failure) return;
                        formatAside(claimed++, lock);
                    }
                } catch (...) {
                    if (!lock.owns_lock()) lock.lock();
                    if (!failure) failure = std::current_exception();
                    changed.notify_all();
                }
            });
        }
        std::unique_lock<std::mutex> lock(mutex);
        while (written < chunks) {
            if (failure) std::rethrow_exception(failure);
            const std::size_t c = written;
            if (asides[c]) {
                std::unique_ptr<Aside> aside = std::move(asides[c]);
                lock.unlock();
                out.PassOn(aside->overflow);
                out.PassOn(aside->out.Pending());
                aside->overflow.clear();
                aside->out.DropPending();
                lock.lock();
                spare.push_back(std::move(aside));
            } else if (claimable()) {
                const std::size_t mine = claimed++;
                if (mine != c) {
                    formatAside(mine, lock);
                    continue;
                }
                // The next to write: straight into the output.
                lock.unlock();
                format(c * chunk, std::min(count, (c + 1) * chunk), out);
                out.MaybeFlush();
                lock.lock();
            } else {
                changed.wait(lock);
                continue;
            }
            written = c + 1;
            changed.notify_all();
            lock.unlock();
            tell(c * chunk, std::min(count, written * chunk));
            lock.lock();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

}  // namespace vexlume
