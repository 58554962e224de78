#pragma once

#include <cerrno>

#include "core/io/file_system.h"

namespace vexlume::test {

enum class FileCall { Open, MakeTemporary, Write, Close, Rename };

// The real file system but for one call, which fails with the given error:
// what root, who is never refused, cannot otherwise see. Every such call
// fails, or those from the firstFailing-th on (counted from 1). A failing
// close still closes the descriptor, as the system does.
class FaultyFileSystem final : public FileSystem {
public:
    FaultyFileSystem(FileCall failing, int error, int firstFailing = 1)
        : m_failing(failing), m_error(error), m_firstFailing(firstFailing) {}

    int Open(const char* path, int flags) override {
        return Fails(FileCall::Open) ? -1 : FileSystem::Open(path, flags);
    }
    int MakeTemporary(std::string& pattern) override {
        return Fails(FileCall::MakeTemporary) ? -1 : FileSystem::MakeTemporary(pattern);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        return Fails(FileCall::Write) ? -1 : FileSystem::Write(fd, data, size);
    }
    int Close(int fd) override {
        const int closed = FileSystem::Close(fd);
        return Fails(FileCall::Close) ? -1 : closed;
    }
    int Rename(const char* from, const char* to) override {
        return Fails(FileCall::Rename) ? -1 : FileSystem::Rename(from, to);
    }

private:
    bool Fails(FileCall call) {
        if (call != m_failing || ++m_calls < m_firstFailing) return false;
        errno = m_error;
        return true;
    }
    FileCall m_failing;
    int m_error;
    int m_firstFailing;
    int m_calls = 0;
};

}  // namespace vexlume::test
