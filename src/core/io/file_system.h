#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace vexlume {

// The system calls that reading and writing our files go through, each
// answering as the system does (-1 and errno on failure). The real one is
// used everywhere; a test hands a document or a writer one that fails where
// the system would not fail for it (we run as root, where nothing is ever
// refused, and a failing close or rename cannot be provoked at will).
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int Open(const char* path, int flags);
    // Creates and opens a new file from a mkstemp pattern, filling it in.
    virtual int MakeTemporary(std::string& pattern);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
};

FileSystem& RealFileSystem();

}  // namespace vexlume
