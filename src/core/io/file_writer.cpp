#include "core/io/file_writer.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <initializer_list>

#include "core/io/file_exception.h"
#include "core/io/interrupt_cleanup.h"

namespace vexlume {

namespace {

[[noreturn]] void ThrowFor(int err, const std::string& path) {
    throw FileException(FileException::CauseFromErrno(err), path, err);
}

FileException::Cause WriteErrorCause(FileWriter::WriteErrors policy, int err) {
    // A reader gone from a pipe is no full disk, whatever the policy.
    if (policy == FileWriter::WriteErrors::DiskFull && err != EPIPE) return FileException::DiskFull;
    return FileException::CauseFromErrno(err);
}

// A file of the kernel's own file systems: writing one (/proc/self/mem)
// fails with errors that say nothing of the cause, or does what no export
// means to do.
bool SystemFile(const std::string& path) {
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0) return false;
    return fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC;
}

// The folder a path names its file in.
std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t DefaultMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FileWriter::FileWriter(std::string fullPath, WriteErrors writeErrors, Durability durability,
                       FileSystem& fileSystem, FileGroup* group)
    : m_target(std::move(fullPath)),
      m_fs(fileSystem),
      m_group(group),
      m_writeErrors(writeErrors),
      m_durability(durability) {
    if (m_target.empty()) throw FileException(FileException::BadPath, m_target, ENOENT);

    // Replace what a symbolic link points at, not the link itself.
    std::string destination = m_target;
    char resolved[PATH_MAX];
    if (::realpath(m_target.c_str(), resolved) != nullptr) destination = resolved;

    mode_t mode = DefaultMode();
    struct stat st {};
    const bool exists = ::stat(destination.c_str(), &st) == 0;
    const int statError = errno;
    if (SystemFile(exists ? destination : FolderOf(destination)))
        throw FileException(FileException::SystemFile, m_target, EPERM);
    if (exists) {
        if (S_ISDIR(st.st_mode)) throw FileException(FileException::AccessDenied, m_target, EISDIR);
        if (::access(destination.c_str(), W_OK) != 0) ThrowFor(errno, m_target);
        if (!S_ISREG(st.st_mode)) {
            // Without waiting: a pipe no program reads from would keep
            // the export waiting for ever.
            m_fd = m_fs.Open(destination.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK);
            if (m_fd < 0 && errno == ENXIO)
                throw FileException(FileException::NoReader, m_target, ENXIO);
            if (m_fd < 0) ThrowFor(errno, m_target);
            const int flags = ::fcntl(m_fd, F_GETFL);
            if (flags >= 0) ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
            return;
        }
        mode = st.st_mode & 07777;
        LockTarget(destination);
    } else if (statError != ENOENT) {
        ThrowFor(statError, m_target);
    }

    std::string::size_type slash = destination.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : destination.substr(0, slash);
    // A short name of its own, so that any valid target name leaves room.
    std::string pattern = folder + "/.vexlume-XXXXXX";
    int madeError = 0;
    {
        // No interrupt between making the file and knowing its name.
        InterruptGuard::Hold hold(m_guard);
        m_fd = m_fs.MakeTemporary(pattern);
        madeError = errno;
        if (m_fd >= 0) m_temporary = pattern;
    }
    if (m_fd < 0) {
        // The folder takes no new file, but the target may still be
        // written in place, as the game's own tools write their files;
        // not so a member of a group, which is replaced with the others.
        if (!exists || m_group != nullptr || ::access(destination.c_str(), W_OK) != 0) {
            struct stat folder {};
            if (madeError == ENOENT && ::stat(FolderOf(destination).c_str(), &folder) != 0) {
                Discard();
                throw FileException(FileException::FolderMissing, m_target, ENOENT);
            }
            Discard();
            ThrowFor(madeError, m_target);
        }
        try {
            OpenInPlace(destination, madeError);
        } catch (...) {
            Unlock();
            throw;
        }
        return;
    }
    if (::fchmod(m_fd, mode) != 0) {
        int err = errno;
        Discard();
        ThrowFor(err, m_target);
    }
    m_destination = destination;
}

FileWriter::~FileWriter() { Discard(); }

// Two writes of one file at once (two exports rewriting it in place) could
// leave a mix of both: each write holds the target's lock until it is
// done, and a second one is refused while the first holds it.
void FileWriter::LockTarget(const std::string& destination) {
    m_lockFd = ::open(destination.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_lockFd < 0) return;  // unreadable: the write says why, if it fails
    while (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(m_lockFd);
        m_lockFd = -1;
        if (err == EWOULDBLOCK)
            throw FileException(FileException::HeldByAnotherWrite, m_target, err);
        return;  // a file system without locks: written as before
    }
}

void FileWriter::Unlock() noexcept {
    if (m_lockFd < 0) return;
    ::close(m_lockFd);
    m_lockFd = -1;
}

// Rewriting a file in place never loses what it held. The old content is
// read first and kept; the new content goes over it without truncating,
// and only the bytes that differ are written, so that an append writes the
// new lines alone (a file-size limit below the old size then refuses the
// first byte, before anything changed). The file is cut to its new length
// only once every byte is written. When a write fails, or the write is
// abandoned or interrupted, the bytes written so far get their old values
// back and the file its old length, and the failure is reported. Each
// write and the record of the range it changed are one step for the
// interrupt's undo (a Hold), which so restores exactly that range.
void FileWriter::OpenInPlace(const std::string& destination, int madeError) {
    m_fd = m_fs.Open(destination.c_str(), O_RDWR);
    if (m_fd < 0) ThrowFor(errno, m_target);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) > kMaxKeptInPlace) {
        m_fs.Close(m_fd);
        m_fd = -1;
        // Without a temporary file and without room to keep the old content
        // the target could not be kept safe: refuse, as for the folder.
        ThrowFor(madeError, m_target);
    }
    m_old.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < m_old.size()) {
        const ssize_t n =
            ::pread(m_fd, m_old.data() + got, m_old.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            m_fs.Close(m_fd);
            m_fd = -1;
            ThrowFor(err, m_target);
        }
        got += static_cast<std::size_t>(n);
    }
    InterruptGuard::Hold hold(m_guard);
    m_inPlace = true;
}

bool FileWriter::WriteAt(std::uint64_t offset, const char* data, std::size_t size) {
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
    while (size > 0) {
        ssize_t put = 0;
        {
            InterruptGuard::Hold hold(m_guard);
            put = m_fs.Write(m_fd, data, size);
            if (put > 0) {
                m_changedFrom = std::min(m_changedFrom, offset);
                m_changedTo = std::max(m_changedTo, offset + static_cast<std::uint64_t>(put));
            }
        }
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        offset += static_cast<std::uint64_t>(put);
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

void FileWriter::WriteInPlace(const char* data, std::size_t size) {
    while (size > 0) {
        // Bytes equal to the old ones stay unwritten.
        std::size_t same = 0;
        while (same < size && m_position + same < m_old.size() &&
               data[same] == m_old[static_cast<std::size_t>(m_position + same)])
            ++same;
        data += same;
        size -= same;
        m_position += same;
        if (size == 0) break;
        std::size_t differ = 0;
        while (differ < size &&
               (m_position + differ >= m_old.size() ||
                data[differ] != m_old[static_cast<std::size_t>(m_position + differ)]))
            ++differ;
        if (!WriteAt(m_position, data, differ)) ThrowWriteError(errno);
        data += differ;
        size -= differ;
        m_position += differ;
    }
}

void FileWriter::RestoreInPlace() noexcept {
    if (m_changedFrom < m_changedTo) {
        const std::uint64_t end = std::min<std::uint64_t>(m_changedTo, m_old.size());
        if (m_changedFrom < end &&
            ::lseek(m_fd, static_cast<off_t>(m_changedFrom), SEEK_SET) >= 0) {
            const char* data = m_old.data() + m_changedFrom;
            std::size_t size = static_cast<std::size_t>(end - m_changedFrom);
            while (size > 0) {
                const ssize_t put = ::write(m_fd, data, size);
                if (put < 0 && errno == EINTR) continue;
                if (put <= 0) break;
                data += put;
                size -= static_cast<std::size_t>(put);
            }
        }
        if (m_changedTo > m_old.size())
            while (::ftruncate(m_fd, static_cast<off_t>(m_old.size())) != 0 && errno == EINTR) {
            }
    }
    m_changedFrom = UINT64_MAX;
    m_changedTo = 0;
}

void FileWriter::UndoOnInterrupt(void* writer) noexcept {
    auto* self = static_cast<FileWriter*>(writer);
    if (self->m_inPlace && self->m_fd >= 0) self->RestoreInPlace();
    if (!self->m_temporary.empty()) ::unlink(self->m_temporary.c_str());
}

void FileWriter::Discard() noexcept {
    {
        InterruptGuard::Hold hold(m_guard);
        if (m_inPlace && m_fd >= 0) RestoreInPlace();
        m_inPlace = false;
        if (!m_temporary.empty()) {
            ::unlink(m_temporary.c_str());
            m_temporary.clear();
        }
    }
    if (m_fd >= 0) {
        m_fs.Close(m_fd);
        m_fd = -1;
    }
    Unlock();
}

void FileWriter::ThrowWriteError(int err) {
    Discard();  // for a file rewritten in place, its old content comes back
    throw FileException(WriteErrorCause(m_writeErrors, err), m_target, err);
}

void FileWriter::Write(const char* data, std::size_t size) {
    if (m_inPlace) {
        WriteInPlace(data, size);
        return;
    }
    while (size > 0) {
        ssize_t put = m_fs.Write(m_fd, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            ThrowWriteError(errno);
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void FileWriter::Commit() {
    if (m_inPlace) {
        // Complete: the file takes its new length.
        int err = 0;
        {
            InterruptGuard::Hold hold(m_guard);
            if (m_position < m_old.size()) {
                if (::ftruncate(m_fd, static_cast<off_t>(m_position)) != 0) {
                    err = errno;
                } else {
                    m_changedFrom = std::min<std::uint64_t>(m_changedFrom, m_position);
                    m_changedTo = std::max<std::uint64_t>(m_changedTo, m_old.size());
                }
            }
        }
        if (err != 0) ThrowWriteError(err);
        if (m_durability == Durability::Synced && m_fs.Sync(m_fd) != 0) ThrowWriteError(errno);
        int fd = -1;
        {
            // Whole: nothing is put back any more.
            InterruptGuard::Hold hold(m_guard);
            m_inPlace = false;
            fd = m_fd;
            m_fd = -1;
        }
        if (m_fs.Close(fd) != 0)
            throw FileException(WriteErrorCause(m_writeErrors, errno), m_target, errno);
        return;
    }
    if (m_durability == Durability::Synced && !m_temporary.empty() && m_fs.Sync(m_fd) != 0)
        ThrowWriteError(errno);
    int fd = m_fd;
    m_fd = -1;
    if (m_fs.Close(fd) != 0) ThrowWriteError(errno);
    if (m_temporary.empty()) return;
    if (m_group != nullptr) {
        // The group holds it from now on, and puts it in place with the others.
        m_group->Adopt(m_target, m_destination, m_temporary);
        InterruptGuard::Hold hold(m_guard);
        m_temporary.clear();
        return;
    }
    int err = 0;
    {
        InterruptGuard::Hold hold(m_guard);
        if (m_fs.Rename(m_temporary.c_str(), m_destination.c_str()) != 0)
            err = errno;
        else
            m_temporary.clear();
    }
    if (err != 0) {
        Discard();
        ThrowFor(err, m_target);
    }
}

// Placing the group: for each member in turn, its old file (if any) is
// renamed aside to a name of our own beside it, then its temporary file
// renamed over the target; the stage reached is kept with each step, so
// that a failure (or an interrupt) puts back exactly what was moved.
// Once all are placed, the old files go.
void FileGroup::Adopt(const std::string& target, const std::string& destination,
                      const std::string& temporary) {
    InterruptGuard::Hold hold(m_guard);
    m_members.push_back({target, destination, temporary, {}, Member::Stage::Written});
}

void FileGroup::PutBack() noexcept {
    if (m_placed) {
        for (const Member& member : m_members)
            if (!member.backup.empty()) ::unlink(member.backup.c_str());
        return;
    }
    for (auto it = m_members.rbegin(); it != m_members.rend(); ++it) {
        const Member& member = *it;
        switch (member.stage) {
            case Member::Stage::Written:
                ::unlink(member.temporary.c_str());
                break;
            case Member::Stage::BackupMade:
                ::unlink(member.backup.c_str());
                ::unlink(member.temporary.c_str());
                break;
            case Member::Stage::OldAside:
                ::rename(member.backup.c_str(), member.destination.c_str());
                ::unlink(member.temporary.c_str());
                break;
            case Member::Stage::Placed:
                if (member.backup.empty())
                    ::unlink(member.destination.c_str());
                else
                    ::rename(member.backup.c_str(), member.destination.c_str());
                break;
        }
    }
}

void FileGroup::UndoOnInterrupt(void* group) noexcept { static_cast<FileGroup*>(group)->PutBack(); }

FileGroup::~FileGroup() { Discard(); }

void FileGroup::Discard() noexcept {
    InterruptGuard::Hold hold(m_guard);
    PutBack();
    m_members.clear();
    m_placed = false;
}

void FileGroup::Commit() {
    for (Member& member : m_members) {
        int err = 0;
        {
            InterruptGuard::Hold hold(m_guard);
            struct stat st {};
            if (::stat(member.destination.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                const std::string::size_type slash = member.destination.find_last_of('/');
                std::string backup =
                    (slash == std::string::npos ? std::string(".")
                                                : member.destination.substr(0, slash)) +
                    "/.vexlume-XXXXXX";
                const int fd = m_fs.MakeTemporary(backup);
                if (fd < 0) {
                    err = errno;
                } else {
                    m_fs.Close(fd);
                    member.backup = backup;
                    member.stage = Member::Stage::BackupMade;
                    if (m_fs.Rename(member.destination.c_str(), member.backup.c_str()) != 0)
                        err = errno;
                    else
                        member.stage = Member::Stage::OldAside;
                }
            }
            if (err == 0) {
                if (m_fs.Rename(member.temporary.c_str(), member.destination.c_str()) != 0)
                    err = errno;
                else
                    member.stage = Member::Stage::Placed;
            }
        }
        if (err != 0) {
            const std::string target = member.target;
            Discard();
            ThrowFor(err, target);
        }
    }
    InterruptGuard::Hold hold(m_guard);
    m_placed = true;
    PutBack();  // the old files go
    m_members.clear();
    m_placed = false;
}

}  // namespace vexlume
