#include "core/io/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/io/archive_exception.h"
#include "core/io/file_exception.h"
#include "core/io/read_refusal.h"

namespace vexlume {

namespace {

constexpr std::size_t kBufferSize = 4096;

[[noreturn]] void ThrowOpenError(int err, const std::string& fullPath) {
    FileException::Cause cause = FileException::CauseFromErrno(err);
    if (err == ENOENT) {
        // A missing file in an existing folder is "not found"; a missing
        // folder on the way is a bad path.
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(fullPath).parent_path();
        if (parent.empty() || std::filesystem::is_directory(parent, ec))
            cause = FileException::FileNotFound;
    }
    throw FileException(cause, fullPath, err);
}

// One read() that goes on after a signal; throws on failure.
std::size_t ReadSome(int fd, char* data, std::size_t size, const std::string& path) {
    for (;;) {
        const ssize_t got = ::read(fd, data, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        const int err = errno;
        throw FileException(FileException::CauseFromErrno(err), path, err);
    }
}

}  // namespace

std::string NotARegularFileReason() {
    return "It is not a regular file (a pipe, a device or a socket): Vexlume opens only files.";
}

void MemorySource::Read(void* data, std::size_t size) {
    if (size > Remaining()) throw ArchiveException(ArchiveException::EndOfFile);
    if (size > 0) std::memcpy(data, m_bytes.data() + m_position, size);
    m_position += size;
}

EffectFileSource::EffectFileSource(const std::string& fullPath, FileSystem& fileSystem)
    : m_path(fullPath), m_fs(fileSystem) {
    if (fullPath.empty()) throw FileException(FileException::BadPath, fullPath, ENOENT);
    // Without waiting: opening a pipe (a FIFO) for reading would wait for a
    // writer that may never come, and freeze the editor or a build script.
    m_fd = m_fs.Open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) ThrowOpenError(errno, fullPath);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        const int err = errno;
        ::close(m_fd);
        throw FileException(FileException::GenericException, fullPath, err);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(m_fd);
        throw FileException(FileException::AccessDenied, fullPath, EISDIR);
    }
    // A pipe, a device or a socket holds no effect a user saved: it could
    // keep the reader waiting, or hand it endless bytes.
    if (!S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        throw ReadRefusal(NotARegularFileReason());
    }
    // Reads wait for the disk as usual from here on.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0) ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_buffer = std::make_unique<char[]>(kBufferSize);
}

EffectFileSource::~EffectFileSource() {
    if (m_fd >= 0) ::close(m_fd);
}

std::uint64_t EffectFileSource::Remaining() const { return m_size - m_consumed; }

void EffectFileSource::Read(void* data, std::size_t size) {
    if (size > Remaining()) throw ArchiveException(ArchiveException::EndOfFile);
    auto* out = static_cast<char*>(data);
    while (size > 0) {
        if (m_bufferStart == m_bufferEnd) {
            if (size >= kBufferSize) {
                // Long strings go straight to their place.
                const std::size_t got = ReadSome(m_fd, out, size, m_path);
                if (got == 0) throw ArchiveException(ArchiveException::EndOfFile);
                out += got;
                size -= got;
                m_consumed += got;
                continue;
            }
            m_bufferStart = 0;
            m_bufferEnd = ReadSome(m_fd, m_buffer.get(), kBufferSize, m_path);
            if (m_bufferEnd == 0) throw ArchiveException(ArchiveException::EndOfFile);
        }
        const std::size_t take = std::min(size, m_bufferEnd - m_bufferStart);
        std::memcpy(out, m_buffer.get() + m_bufferStart, take);
        m_bufferStart += take;
        out += take;
        size -= take;
        m_consumed += take;
    }
}

}  // namespace vexlume
