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
    std::vector<std::string> envStrings;
    {
        std::map<std::string, std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const auto eq = entry.find('=');
            if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (const auto& [k, v] : env) {
            if (v.empty())
                vars.erase(k);
            else
                vars[k] = v;
        }
        for (const auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
    }
    const std::string outPath = workDir + "/.stdout", errPath = workDir + "/.stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(workDir.c_str()) != 0) ::_exit(127);
        if (bounds.addressSpace != 0) {
            const struct rlimit limit { bounds.addressSpace, bounds.addressSpace };
            ::setrlimit(RLIMIT_AS, &limit);
        }
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::dup2(in, 0);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& s : envStrings) envp.push_back(s.data());
        envp.push_back(nullptr);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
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
