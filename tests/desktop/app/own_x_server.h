#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vexlume::test {

// A virtual X server of a test's own, started as xvfb-run starts one: it
// resets itself whenever its last client leaves. No other program is its
// client. `extraArguments` go to the server as they are.
class OwnServer {
public:
    explicit OwnServer(std::vector<std::string> extraArguments = {}) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(pipeFds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            const std::string fd = std::to_string(pipeFds[1]);
            std::vector<std::string> words{"Xvfb", "-displayfd", fd,          "-screen",
                                           "0",    "64x64x24",   "-nolisten", "tcp"};
            words.insert(words.end(), extraArguments.begin(), extraArguments.end());
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipeFds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~OwnServer() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

}  // namespace vexlume::test
