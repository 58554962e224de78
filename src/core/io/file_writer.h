#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/byte_sink.h"
#include "core/io/file_system.h"
#include "core/io/interrupt_cleanup.h"

namespace vexlume {

class FileGroup;

// Every file Vexlume writes (a saved effect, a shader script, a prefab, a
// picture, an animation and its frames, the shader list) is written here,
// under one rule: the old bytes stay until the new ones are whole, whatever
// stops the write. A failed write or close, a full disk or a file-size
// limit, an exception of the caller (a cancelled export), and Ctrl+C,
// SIGTERM or SIGHUP (once InstallInterruptCleanup ran) all leave the
// target as it was; only a complete write and close replaces it.
//
// The bytes go to a temporary file beside the target (.vexlume-XXXXXX),
// which replaces it by a rename. A target that is not a regular file (a
// device such as /dev/null, a pipe) is written directly: it keeps no bytes
// to lose. Where the folder takes no new file but the target itself may be
// written, the target is rewritten in place, its old bytes kept in memory
// and put back on any failure (see the .cpp). Files that belong together
// (the numbered frames of an animation) join a FileGroup: each is written
// aside and none replaces its target until all of them are whole (a member
// of a group is never rewritten in place).
//
// While it is written, an existing target is locked (flock): a second
// write of it at the same time is refused (heldByAnotherWrite) rather than
// mixed with the first. A pipe no program reads from, a missing folder and
// a file of the system's own (/proc, /sys) are refused with their own
// messages.
//
// Every failure throws FileException with the target's full path.
class FileWriter final : public ByteSink {
public:
    enum class Durability { Plain, Synced };
    // How a failed write or close is reported: text exports always say the
    // disk is full, document saves tell the system's reason. A pipe whose
    // reader is gone is said as such in both.
    enum class WriteErrors { DiskFull, FromSystem };

    FileWriter(std::string fullPath, WriteErrors writeErrors, Durability durability,
               FileSystem& fileSystem = RealFileSystem(), FileGroup* group = nullptr);
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Write(const char* data, std::size_t size);
    void Write(std::string_view bytes) override { Write(bytes.data(), bytes.size()); }
    // Closes the file and puts it in place; in a group, hands it to the
    // group, which puts it in place with the others. Without it, nothing
    // is replaced.
    void Commit();

    const std::string& Path() const { return m_target; }

    // The most a file rewritten in place may hold: its old content is kept
    // in memory until the new one is complete.
    static constexpr std::size_t kMaxKeptInPlace = std::size_t{512} << 20;

private:
    [[noreturn]] void ThrowWriteError(int err);
    void LockTarget(const std::string& destination);
    void Unlock() noexcept;
    void Discard() noexcept;
    void OpenInPlace(const std::string& destination, int madeError);
    void WriteInPlace(const char* data, std::size_t size);
    bool WriteAt(std::uint64_t offset, const char* data, std::size_t size);
    // Only what a signal handler may do: also the interrupt's undo.
    void RestoreInPlace() noexcept;
    static void UndoOnInterrupt(void* writer) noexcept;

    std::string m_target;
    std::string m_destination;  // the target with links resolved
    std::string m_temporary;    // empty when writing directly
    int m_fd = -1;
    int m_lockFd = -1;  // holds the target's lock while it is written
    // Rewriting in place: the old content, where the next byte goes, and the
    // range that now differs from the old content.
    bool m_inPlace = false;
    std::string m_old;
    std::uint64_t m_position = 0;
    std::uint64_t m_changedFrom = UINT64_MAX;
    std::uint64_t m_changedTo = 0;
    FileSystem& m_fs;
    FileGroup* m_group;
    WriteErrors m_writeErrors;
    Durability m_durability;
    // Last: registered once the rest is there, gone before it goes.
    InterruptGuard m_guard{&FileWriter::UndoOnInterrupt, this};
};

// Files replaced together, all or none: each member is written by a
// FileWriter given the group, into a temporary file beside its target.
// Commit then puts every member in place, the old files set aside until
// the last one is placed; a failure on the way (or an interrupt) puts
// every old file back and removes every new one. A group dropped without
// Commit leaves every target as it was.
class FileGroup {
public:
    explicit FileGroup(FileSystem& fileSystem = RealFileSystem()) : m_fs(fileSystem) {}
    ~FileGroup();
    FileGroup(const FileGroup&) = delete;
    FileGroup& operator=(const FileGroup&) = delete;

    void Commit();
    // Gives up: every temporary file goes, every target stays as it was.
    void Discard() noexcept;

private:
    friend class FileWriter;
    struct Member {
        enum class Stage : std::uint8_t { Written, BackupMade, OldAside, Placed };
        std::string target;       // as named, for messages
        std::string destination;  // links resolved
        std::string temporary;    // the new bytes until placed
        std::string backup;       // the old file, set aside until every member is placed
        Stage stage = Stage::Written;
    };
    void Adopt(const std::string& target, const std::string& destination,
               const std::string& temporary);
    // Only what a signal handler may do.
    void PutBack() noexcept;
    static void UndoOnInterrupt(void* group) noexcept;

    std::vector<Member> m_members;
    bool m_placed = false;  // every member in place: the old ones only wait to go
    FileSystem& m_fs;
    InterruptGuard m_guard{&FileGroup::UndoOnInterrupt, this};
};

}  // namespace vexlume
