// SIGINT, SIGTERM and SIGHUP in the middle of a write: the handler puts
// back what the write changed, then the process ends by the signal. Each
// case runs in a child process that signals itself at one call of the
// file system: inside a step of the writer (the signal then waits for the
// step's end) or between steps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "core/io/file_writer.h"
#include "core/io/interrupt_cleanup.h"
#include "faulty_file_system.h"
#include "test_support.h"

namespace {

using vexlume::FileGroup;
using vexlume::FileWriter;
using vexlume::test::FileCall;
using vexlume::test::ListFolder;
using vexlume::test::ReadBytes;
using vexlume::test::TempDir;
using vexlume::test::WriteBytes;

// The real file system; the nth call of one kind first sends the process
// a signal, then is made. The folder may refuse new files, so that
// targets are rewritten in place.
class SignallingFileSystem final : public vexlume::FileSystem {
public:
    SignallingFileSystem(FileCall call, int nth, int signal, bool noNewFile)
        : m_call(call), m_nth(nth), m_signal(signal), m_noNewFile(noNewFile) {}
    int Open(const char* path, int flags) override {
        Count(FileCall::Open);
        return FileSystem::Open(path, flags);
    }
    int MakeTemporary(std::string& pattern) override {
        Count(FileCall::MakeTemporary);
        if (m_noNewFile) {
            errno = EACCES;
            return -1;
        }
        return FileSystem::MakeTemporary(pattern);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        Count(FileCall::Write);
        return FileSystem::Write(fd, data, size);
    }
    int Rename(const char* from, const char* to) override {
        Count(FileCall::Rename);
        return FileSystem::Rename(from, to);
    }

private:
    void Count(FileCall call) {
        if (call == m_call && ++m_calls == m_nth) ::kill(::getpid(), m_signal);
    }
    FileCall m_call;
    int m_nth;
    int m_signal;
    bool m_noNewFile;
    int m_calls = 0;
};

std::map<std::string, std::string> Contents(const TempDir& dir) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : ListFolder(dir.path())) contents[name] = ReadBytes(dir / name);
    return contents;
}

TEST(InterruptCleanup, AnInterruptedWriteLeavesEveryFileAsItWas) {
    struct Row {
        const char* name;
        FileCall call;
        int nth;
        bool noNewFile;
        bool group;
        bool whole;  // the signal came once the new file was in place: it stays
    };
    const Row rows[] = {
        {"a rewrite in place, in its third write", FileCall::Write, 3, true, false, false},
        {"a rewrite in place, past the old end", FileCall::Write, 40, true, false, false},
        {"a temporary file, in its second write", FileCall::Write, 2, false, false, false},
        {"a temporary file, as it replaces the target", FileCall::Rename, 1, false, false, true},
        {"frames, while the third is written", FileCall::MakeTemporary, 3, false, true, false},
        {"frames, while they are put in place", FileCall::Rename, 5, false, true, false},
        {"frames, at the last one put in place", FileCall::Rename, 8, false, true, false},
    };
    for (const Row& row : rows) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(row.name) + ", signal " + std::to_string(signal));
            TempDir dir;
            // Old files: the target (or three frames of five) with an old
            // content shorter than the new one.
            const std::string old(3000, 'o');
            for (int k = 0; k < 3; ++k) WriteBytes(dir / ("f" + std::to_string(k)), old);
            auto expected = Contents(dir);
            const std::string chunk(1000, 'n');
            std::string whole;
            for (int i = 0; i < 50; ++i) whole += std::to_string(i) + chunk;
            if (row.whole) expected["f0"] = whole;
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                vexlume::InstallInterruptCleanup();
                SignallingFileSystem fs(row.call, row.nth, signal, row.noNewFile);
                if (row.group) {
                    FileGroup group(fs);
                    for (int k = 0; k < 5; ++k) {
                        FileWriter file(dir / ("f" + std::to_string(k)),
                                        FileWriter::WriteErrors::FromSystem,
                                        FileWriter::Durability::Plain, fs, &group);
                        for (int i = 0; i < 5; ++i) file.Write(chunk);
                        file.Commit();
                    }
                    group.Commit();
                } else {
                    FileWriter file(dir / "f0", FileWriter::WriteErrors::DiskFull,
                                    FileWriter::Durability::Plain, fs);
                    for (int i = 0; i < 50; ++i) file.Write(std::to_string(i) + chunk);
                    file.Commit();
                }
                ::_exit(0);  // the signal never came
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_TRUE(Contents(dir) == expected);
        }
    }
}

}  // namespace
