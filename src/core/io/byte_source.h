#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/io/file_system.h"

namespace vexlume {

// Where a reader's bytes come from: a file or a buffer. Read takes exactly
// size bytes or throws (ArchiveException endOfFile past the end,
// FileException when the system fails); Remaining tells how many are left,
// so that a reader can refuse a length before it allocates for it.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual void Read(void* data, std::size_t size) = 0;
    virtual std::uint64_t Remaining() const = 0;
};

// Why a file that is not a regular one is not opened, in a sentence.
std::string NotARegularFileReason();

// Bytes in memory, not owned.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
    void Read(void* data, std::size_t size) override;
    std::uint64_t Remaining() const override { return m_bytes.size() - m_position; }

private:
    std::string_view m_bytes;
    std::size_t m_position = 0;
};

// An effect file opened for reading, read only as far as its reader goes,
// whatever follows. Only a regular file is read: the open never waits (a
// pipe with no writer would keep it waiting for ever), and anything else (a
// pipe, a device, a socket) is refused with ReadRefusal. Throws
// FileException (with the full path) when it cannot be opened or read; a
// folder is refused as access denied. Empty() tells a file of no bytes at
// all.
class EffectFileSource final : public ByteSource {
public:
    EffectFileSource(const std::string& fullPath, FileSystem& fileSystem = RealFileSystem());
    ~EffectFileSource() override;
    EffectFileSource(const EffectFileSource&) = delete;
    EffectFileSource& operator=(const EffectFileSource&) = delete;

    void Read(void* data, std::size_t size) override;
    std::uint64_t Remaining() const override;
    bool Empty() const { return m_size == 0; }

private:
    std::string m_path;
    FileSystem& m_fs;
    int m_fd = -1;
    std::uint64_t m_size = 0;      // of the file
    std::uint64_t m_consumed = 0;  // handed to the reader so far
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_bufferStart = 0;
    std::size_t m_bufferEnd = 0;
};

}  // namespace vexlume
