#pragma once

#include <signal.h>

namespace vexlume {

// What stops a write from outside the program. SIGINT (Ctrl+C), SIGTERM and
// SIGHUP first undo every unfinished write (see FileWriter: a temporary
// file is removed, a file rewritten in place gets its old bytes back, files
// replaced together are all put back), then end the process as the signal
// ends it. SIGXFSZ (a file-size limit) and SIGPIPE (a pipe whose reader is
// gone) no longer end it: the write fails instead (EFBIG, EPIPE) and is
// reported and undone as any failed write. Process-wide by nature, as
// signals are; the handlers are caught rather than ignored signals, so
// that programs started from ours get the system's defaults back.
void InstallInterruptCleanup();

// An unfinished write, as the signal handler sees it: while it is
// registered, an interrupt calls `undo`, which may only use what a signal
// handler may (unlink, rename, write, ftruncate, ...), allocates nothing
// and must leave nothing changed by the write. The writer changes its file
// and its own record of what it changed inside a Hold, so that the handler
// never sees one without the other: a handler running meanwhile on another
// thread waits for the Hold to end, and none runs on the holding thread.
// Once the handler has started, a writer that asks for a Hold waits for the
// end of the process. Holds of one guard never nest.
class InterruptGuard {
public:
    using Undo = void (*)(void* context) noexcept;

    InterruptGuard(Undo undo, void* context);
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    class Hold {
    public:
        explicit Hold(InterruptGuard& guard);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        InterruptGuard& m_guard;
        sigset_t m_previous{};
    };

private:
    int m_slot = -1;  // -1 when every place of the handler's table was taken
};

}  // namespace vexlume
