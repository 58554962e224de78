#pragma once

#include <exception>
#include <string>

// A file operation that failed, with the cause the user is told about and
// the file's full path.
class FileException : public std::exception {
public:
    enum Cause {
        NoCause = 0,
        GenericException = 1,
        FileNotFound = 2,
        BadPath = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
        InvalidFile = 6,
        RemoveCurrentDir = 7,
        DirectoryFull = 8,
        BadSeek = 9,
        HardIo = 10,
        SharingViolation = 11,
        LockViolation = 12,
        DiskFull = 13,
        EndOfFile = 14,
        // A pipe (standard output into another program) whose reader has
        // closed it.
        ReaderGone = 15,
        // Another export or save is writing the file (it holds its lock).
        HeldByAnotherWrite = 16,
        // A pipe that no program reads from: nothing could be written.
        NoReader = 17,
        // The folder the file would go into does not exist.
        FolderMissing = 18,
        // A file of the system's own (under /proc or /sys), not one to write.
        SystemFile = 19,
        LastCause = SystemFile,
    };

    FileException(Cause cause, std::string fullPath, int osError = 0);

    // The message for the cause with the file's path filled in.
    std::string GetErrorMessage() const;
    const char* what() const noexcept override { return m_message.c_str(); }

    // Maps an errno value of a failed open, read or write to a cause.
    static Cause CauseFromErrno(int osError);

    Cause cause;
    std::string fileName;
    int osError;

private:
    std::string m_message;
};
