#include "core/platform/interrupt_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace vexlume {

namespace {

// Read by the signal handler: only a fixed buffer and a flag it can read
// at any moment.
char g_temporary[PATH_MAX + 1];
volatile sig_atomic_t g_hasTemporary = 0;

extern "C" void RemoveTemporaryAndEnd(int signal) {
    if (g_hasTemporary != 0) ::unlink(g_temporary);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void InstallInterruptCleanup() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

void RegisterTemporaryFile(const char* path) {
    const std::size_t length = std::strlen(path);
    if (length > PATH_MAX) return;
    g_hasTemporary = 0;
    std::memcpy(g_temporary, path, length + 1);
    g_hasTemporary = 1;
}

void UnregisterTemporaryFile() { g_hasTemporary = 0; }

}  // namespace vexlume
