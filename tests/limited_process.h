#pragma once

// The real program run as a stranger's file would have it run, with bounds:
// a memory limit on the child (its address space), a generous deadline
// after which it is ended (a hang fails the test instead of blocking it),
// and the child's peak resident memory read back from the system.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "process_runner.h"
#include "test_support.h"

namespace vexlume::test {

struct ProcessBounds {
    rlim_t addressSpace = 0;  // bytes; 0: none
    int deadlineSeconds = 120;
};

struct BoundedResult : ProcessResult {
    bool endedAtDeadline = false;
    long peakKiB = 0;  // the child's largest resident set
};

inline BoundedResult RunBounded(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workDir,
                                const std::map<std::string, std::string>& env,
                                ProcessBounds bounds = {}) {
    std::vector<std::string> envStrings = EnvironmentWith(env);
    const std::string outPath = workDir + "/.stdout", errPath = workDir + "/.stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(workDir.c_str()) != 0) ::_exit(127);
        if (bounds.addressSpace != 0) {
            const struct rlimit limit { bounds.addressSpace, bounds.addressSpace };
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ExecWithOutputs(program, args, envStrings, outPath, errPath);
    }
    BoundedResult result;
    // Woken by the child's end, or by the deadline.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd watch{pidfd, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&watch, 1, bounds.deadlineSeconds * 1000);
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            ::kill(pid, SIGKILL);
            result.endedAtDeadline = true;
        }
        ::close(pidfd);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakKiB = usage.ru_maxrss;
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return result;
}

}  // namespace vexlume::test
