/*
 * Opens a writer on a temporary file beside the link-resolved target, or on the target itself when
 * it is not a regular file or no temporary can be made. Write pushes every byte, and Commit
 * optionally syncs, closes and renames the temporary over the target. Discard runs from the
 * destructor and on each failure: it closes the descriptor, unlinks an unfinished temporary and
 * clears the interrupt handler's record. Commit must follow all writes; without it a temporary
 * never replaces the target.
 */
#include "core/platform/file_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <initializer_list>

#include "core/platform/file_exception.h"
#include "core/platform/interrupt_cleanup.h"

namespace vexlume {

namespace {

[[noreturn]] void ThrowFor(int err, const std::string& path) {
    throw CFileException(CFileException::CauseFromErrno(err), path, err);
}

// umask can only be read by setting it, so it is set to 0 and put back at once; with a mask of 022
// a new file gets 0666 & ~022 = 0644.
mode_t DefaultMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FileWriter::FileWriter(std::string fullPath, WriteErrors writeErrors, Durability durability,
                       FileSystem& fileSystem)
    : m_target(std::move(fullPath)),
      m_fs(fileSystem),
      m_writeErrors(writeErrors),
      m_durability(durability) {
    if (m_target.empty()) throw CFileException(CFileException::badPath, m_target, ENOENT);

    // Replace what a symbolic link points at, not the link itself.
    std::string destination = m_target;
    char resolved[PATH_MAX];
    // When realpath fails, as for a target that does not exist yet, the given path is used
    // unchanged.
    if (::realpath(m_target.c_str(), resolved) != nullptr) destination = resolved;

    mode_t mode = DefaultMode();
    struct stat st {};
    const bool exists = ::stat(destination.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            throw CFileException(CFileException::accessDenied, m_target, EISDIR);
        // Checked before any temporary is made, so a read-only target fails without leaving
        // anything behind.
        if (::access(destination.c_str(), W_OK) != 0) ThrowFor(errno, m_target);
        if (!S_ISREG(st.st_mode)) {
            // Devices and pipes cannot be renamed over, so they are truncated and written
            // directly; m_temporary stays empty and Commit only closes.
            m_fd = m_fs.Open(destination.c_str(), O_WRONLY | O_TRUNC);
            if (m_fd < 0) ThrowFor(errno, m_target);
            return;
        }
        // The replacement keeps the old file's permission bits, including setuid, setgid and
        // sticky.
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        ThrowFor(errno, m_target);
    }

    std::string::size_type slash = destination.find_last_of('/');
    // A bare name goes into the current folder.
    std::string folder = slash == std::string::npos ? "." : destination.substr(0, slash);
    std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
    // A short name of its own, so that any valid target name leaves room.
    std::string pattern = folder + "/.vexlume-XXXXXX";
    // No interrupt between making the file and telling the handler of it.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&blocked, signal);
    ::sigprocmask(SIG_BLOCK, &blocked, &previous);
    m_fd = m_fs.MakeTemporary(pattern);
    // errno is saved here because registering the file and restoring the mask may change it.
    const int madeError = errno;
    if (m_fd >= 0) RegisterTemporaryFile(pattern.c_str());
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (m_fd < 0) {
        // The folder takes no new file, but the target may still be
        // written in place, as the game's own tools write their files.
        if (!exists || ::access(destination.c_str(), W_OK) != 0) ThrowFor(madeError, m_target);
        m_fd = m_fs.Open(destination.c_str(), O_WRONLY | O_TRUNC);
        if (m_fd < 0) ThrowFor(errno, m_target);
        return;
    }
    m_temporary = pattern;
    // Gives the temporary the target's mode, or the umask's default for a new file, before it
    // takes the target's place.
    if (::fchmod(m_fd, mode) != 0) {
        int err = errno;
        Discard();
        ThrowFor(err, m_target);
    }
    m_destination = destination;
}

FileWriter::~FileWriter() { Discard(); }

void FileWriter::Discard() noexcept {
    if (m_fd >= 0) {
        m_fs.Close(m_fd);
        // Reset so that a second Discard, such as the destructor's after a failure, does not close
        // the descriptor again.
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        // After this the signal handler no longer removes the path.
        UnregisterTemporaryFile();
    }
}

void FileWriter::ThrowWriteError(int err) {
    Discard();
    // Discard runs first, so the temporary is gone before the exception leaves.
    CFileException::Cause cause = m_writeErrors == WriteErrors::DiskFull
                                      ? CFileException::diskFull
                                      : CFileException::CauseFromErrno(err);
    throw CFileException(cause, m_target, err);
}

void FileWriter::Write(const char* data, std::size_t size) {
    while (size > 0) {
        // A write may take fewer bytes than asked; the loop goes on from where it stopped.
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
    // Only a temporary is synced; direct writes skip it.
    if (m_durability == Durability::Synced && !m_temporary.empty() && m_fs.Sync(m_fd) != 0)
        ThrowWriteError(errno);
    int fd = m_fd;
    // Cleared before Close, so the Discard inside ThrowWriteError does not close the descriptor
    // again.
    m_fd = -1;
    if (m_fs.Close(fd) != 0) ThrowWriteError(errno);
    if (m_temporary.empty()) return;
    // POSIX rename replaces the target in one step, so readers see either the old file or the
    // complete new one.
    if (m_fs.Rename(m_temporary.c_str(), m_destination.c_str()) != 0) {
        int err = errno;
        Discard();
        ThrowFor(err, m_target);
    }
    // Cleared so that the destructor's Discard does not unlink the file just renamed into place.
    m_temporary.clear();
    UnregisterTemporaryFile();
}

}  // namespace vexlume
