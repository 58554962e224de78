#include "core/io/file_exception.h"

#include <cerrno>

namespace {

const char* const kCauseTexts[] = {
    "No error occurred.",
    "An unknown error occurred while accessing %1.",
    "%1 was not found.",
    "%1 contains an invalid path.",
    "%1 could not be opened because there are too many open files.",
    "Access to %1 was denied.",
    "An invalid file handle was associated with %1.",
    "%1 could not be removed because it is the current directory.",
    "%1 could not be created because the directory is full.",
    "Seek failed on %1",
    "A hardware I/O error was reported while accessing %1.",
    "A sharing violation occurred while accessing %1.",
    "A locking violation occurred while accessing %1.",
    "Disk full while accessing %1.",
    "An attempt was made to access %1 past its end.",
    "The program reading %1 has closed it.",
    "%1 is being written by another export or save: it was left as it was.",
    "No program is reading from %1 (a pipe): nothing was written.",
    "The folder of %1 does not exist: create it first.",
    "%1 is one of the system's own files, not one Vexlume writes.",
};

}  // namespace

FileException::FileException(Cause cause, std::string fullPath, int osError)
    : cause(cause), fileName(std::move(fullPath)), osError(osError) {
    m_message = GetErrorMessage();
}

std::string FileException::GetErrorMessage() const {
    int index = static_cast<int>(cause);
    if (index < 0 || index > LastCause) index = GenericException;
    std::string text = kCauseTexts[index];
    std::string::size_type at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, fileName);
    return text;
}

// How the system's errors are told to the user:
//   ENOENT, ENOTDIR, ENAMETOOLONG, ELOOP, EINVAL  -> BadPath (ENOENT for a file whose
//       folder exists is turned into FileNotFound by the caller, which can tell the two)
//   EACCES, EPERM, EROFS, EISDIR                  -> AccessDenied
//   EMFILE, ENFILE                                -> TooManyOpenFiles
//   EBADF                                         -> InvalidFile
//   ENOSPC, EDQUOT, EFBIG                         -> DiskFull
//   EIO                                           -> HardIo
//   EBUSY, ETXTBSY                                -> SharingViolation
//   EAGAIN, EWOULDBLOCK, EDEADLK, ENOLCK          -> LockViolation
//   ESPIPE                                        -> BadSeek
//   EMLINK                                        -> DirectoryFull
//   EPIPE                                         -> ReaderGone
//   anything else                                 -> GenericException
FileException::Cause FileException::CauseFromErrno(int osError) {
    switch (osError) {
        case 0:
            return NoCause;
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
            return BadPath;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return AccessDenied;
        case EMFILE:
        case ENFILE:
            return TooManyOpenFiles;
        case EBADF:
            return InvalidFile;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return DiskFull;
        case EIO:
            return HardIo;
        case EBUSY:
        case ETXTBSY:
            return SharingViolation;
        case EAGAIN:
        case EDEADLK:
        case ENOLCK:
            return LockViolation;
        case ESPIPE:
            return BadSeek;
        case EMLINK:
            return DirectoryFull;
        case EPIPE:
            return ReaderGone;
        default:
            return GenericException;
    }
}
