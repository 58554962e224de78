#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform/byte_sink.h"
#include "core/platform/file_system.h"

namespace vexlume {

// Writes a file so that a failure never destroys what was there: the bytes
// go to a temporary file beside the target, which replaces the target only
// after a complete write and close. A target that is not a regular file (a
// device such as /dev/null) is written directly. Where the folder takes no
// new file but the target itself may be written, the target is rewritten in
// place, keeping what it held until the write is complete (see the .cpp).
// Every failure throws CFileException with the target's full path; an
// unfinished write removes its temporary file, or puts the old content back.
class FileWriter final : public ByteSink {
public:
    enum class Durability { Plain, Synced };
    // How a failed write or close is reported: text exports always say the
    // disk is full, document saves tell the system's reason.
    enum class WriteErrors { DiskFull, FromSystem };

    FileWriter(std::string fullPath, WriteErrors writeErrors, Durability durability,
               FileSystem& fileSystem = RealFileSystem());
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Write(const char* data, std::size_t size);
    void Write(std::string_view bytes) override { Write(bytes.data(), bytes.size()); }
    // Closes the file and puts it in place. Without it, nothing is replaced.
    void Commit();

    const std::string& Path() const { return m_target; }

    // The most a file rewritten in place may hold: its old content is kept
    // in memory until the new one is complete.
    static constexpr std::size_t kMaxKeptInPlace = std::size_t{512} << 20;

private:
    [[noreturn]] void ThrowWriteError(int err);
    void Discard() noexcept;
    void OpenInPlace(const std::string& destination, int madeError);
    void WriteInPlace(const char* data, std::size_t size);
    bool WriteAt(std::uint64_t offset, const char* data, std::size_t size);
    void RestoreInPlace() noexcept;

    std::string m_target;
    std::string m_destination;  // the target with links resolved
    std::string m_temporary;    // empty when writing directly
    int m_fd = -1;
    // Rewriting in place: the old content, where the next byte goes, and the
    // range that now differs from the old content.
    bool m_inPlace = false;
    std::string m_old;
    std::uint64_t m_position = 0;
    std::uint64_t m_changedFrom = UINT64_MAX;
    std::uint64_t m_changedTo = 0;
    FileSystem& m_fs;
    WriteErrors m_writeErrors;
    Durability m_durability;
};

}  // namespace vexlume
