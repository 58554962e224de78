#include "core/io/interrupt_cleanup.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>

namespace vexlume {

namespace {

// A place of the handler's table: free, holding an unfinished write that
// nobody touches (idle), held by its writer (busy), or taken by the
// handler (stopped, for good: the process is ending).
enum SlotState : int { SlotFree, SlotIdle, SlotBusy, SlotStopped };

struct Slot {
    std::atomic<int> state{SlotFree};
    // Written by the writer while busy, read by the handler once stopped.
    InterruptGuard::Undo undo = nullptr;
    void* context = nullptr;
};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads these");

// More than the writes one process ever has unfinished at once.
constexpr int kSlots = 64;
Slot g_slots[kSlots];
// Set once a handler has started: no write starts or goes on after it.
std::atomic<int> g_ending{0};

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// The interrupts blocked on this thread while it lives: the handler then
// runs on another thread, or on this one once it is over.
class BlockedInterrupts {
public:
    BlockedInterrupts() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : kInterrupts) sigaddset(&set, signal);
        ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    }
    ~BlockedInterrupts() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    BlockedInterrupts(const BlockedInterrupts&) = delete;
    BlockedInterrupts& operator=(const BlockedInterrupts&) = delete;

private:
    sigset_t m_previous{};
};

void ShortPause() {
    const timespec pause{0, 1000000};
    ::nanosleep(&pause, nullptr);
}

// The handler is undoing the writes and ends the process when done; a
// writer must not touch its files again meanwhile.
[[noreturn]] void WaitForTheEnd() {
    for (;;) {
        const timespec pause{1, 0};
        ::nanosleep(&pause, nullptr);
    }
}

// Takes a slot from idle to busy for its writer.
void Acquire(int slot) {
    int idle = SlotIdle;
    if (g_ending.load() != 0 || !g_slots[slot].state.compare_exchange_strong(idle, SlotBusy))
        WaitForTheEnd();
}

extern "C" void UndoWritesAndEnd(int signal) {
    if (g_ending.exchange(1) != 0) {
        // Another thread's handler is undoing them already and will end
        // the process.
        for (;;) ::pause();
    }
    for (Slot& slot : g_slots) {
        for (;;) {
            int state = slot.state.load();
            if (state == SlotFree || state == SlotStopped) break;
            if (state == SlotIdle) {
                if (slot.state.compare_exchange_strong(state, SlotStopped)) {
                    slot.undo(slot.context);
                    break;
                }
                continue;
            }
            ShortPause();  // its writer holds it, on another thread, for a moment
        }
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A write past a file-size limit, or into a pipe nobody reads, then fails
// with EFBIG or EPIPE, as any other failed write.
extern "C" void LetTheWriteFail(int /*signal*/) {}

}  // namespace

void InstallInterruptCleanup() {
    struct sigaction action {};
    action.sa_handler = UndoWritesAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : kInterrupts) sigaddset(&action.sa_mask, signal);
    for (int signal : kInterrupts) ::sigaction(signal, &action, nullptr);

    struct sigaction failing {};
    failing.sa_handler = LetTheWriteFail;
    sigemptyset(&failing.sa_mask);
    failing.sa_flags = SA_RESTART;
    for (int signal : {SIGXFSZ, SIGPIPE}) ::sigaction(signal, &failing, nullptr);
}

InterruptGuard::InterruptGuard(Undo undo, void* context) {
    BlockedInterrupts blocked;
    for (int k = 0; k < kSlots; ++k) {
        int free = SlotFree;
        if (!g_slots[k].state.compare_exchange_strong(free, SlotBusy)) continue;
        // A handler that started before this may have passed the slot, or
        // may be waiting for it: it is given back, holding nothing yet.
        if (g_ending.load() != 0) {
            g_slots[k].state.store(SlotFree);
            WaitForTheEnd();
        }
        g_slots[k].undo = undo;
        g_slots[k].context = context;
        g_slots[k].state.store(SlotIdle);
        m_slot = k;
        return;
    }
}

InterruptGuard::~InterruptGuard() {
    if (m_slot < 0) return;
    BlockedInterrupts blocked;
    Acquire(m_slot);
    g_slots[m_slot].undo = nullptr;
    g_slots[m_slot].context = nullptr;
    g_slots[m_slot].state.store(SlotFree);
}

InterruptGuard::Hold::Hold(InterruptGuard& guard) : m_guard(guard) {
    // The interrupts stay blocked on this thread until the hold ends.
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kInterrupts) sigaddset(&set, signal);
    ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    if (m_guard.m_slot >= 0) Acquire(m_guard.m_slot);
}

InterruptGuard::Hold::~Hold() {
    if (m_guard.m_slot >= 0) g_slots[m_guard.m_slot].state.store(SlotIdle);
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

}  // namespace vexlume
