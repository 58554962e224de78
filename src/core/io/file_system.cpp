/*
 * Default FileSystem calls pass straight to POSIX, returning its result with errno as set;
 * RealFileSystem returns one shared instance.
 */
#include "core/io/file_system.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

namespace vexlume {

// O_CLOEXEC is always added, so no descriptor opened here survives an exec.
int FileSystem::Open(const char* path, int flags) { return ::open(path, flags | O_CLOEXEC); }

int FileSystem::MakeTemporary(std::string& pattern) {
    return ::mkostemp(pattern.data(), O_CLOEXEC);
}

ssize_t FileSystem::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileSystem::Sync(int fd) { return ::fsync(fd); }

int FileSystem::Close(int fd) { return ::close(fd); }

int FileSystem::Rename(const char* from, const char* to) { return ::rename(from, to); }

FileSystem& RealFileSystem() {
    // Built on the first call and shared by every caller after it.
    static FileSystem real;
    return real;
}

}  // namespace vexlume
