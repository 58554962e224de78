#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/io/byte_source.h"
#include "core/io/file_system.h"

// The life cycle of a document kept in a file: new, open, save, the modified
// flag, the path and the title. Failures come back as the text to show the
// user; nothing here talks to a window. A failed open never changes the
// document: the file is read whole into a new value first, which takes the
// document's place only once it was read.
class FileDocument {
public:
    struct Result {
        bool ok = true;
        std::string message;  // what to tell the user when !ok
        // The file it was about; the message names it too.
        std::string path;
        // The failure was an allocation the system refused.
        bool outOfMemory = false;
    };
    static constexpr const char* kOutOfMemoryReason =
        "There was not enough memory to read it; nothing was changed.";

    FileDocument(const FileDocument&) = delete;
    FileDocument& operator=(const FileDocument&) = delete;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    // The full path of the file, empty for an untitled document.
    const std::string& GetPathName() const { return m_pathName; }
    // The file's name, or "Untitled".
    std::string GetTitle() const;

    // The file system that opens, saves and exports go through: the real one
    // unless a test hands the document another.
    void SetFileSystem(vexlume::FileSystem& fileSystem) { m_fileSystem = &fileSystem; }
    vexlume::FileSystem& FileSystemInUse() const { return *m_fileSystem; }

protected:
    // Only as the base of a document of its own contents.
    FileDocument() = default;
    ~FileDocument() = default;

    // Opens the file at `fullPath` and hands its bytes to `read` (with
    // whether the file is empty), changing nothing of the document. `read`
    // throws ArchiveException for a file that is not one of ours,
    // FileException when the system fails, anything else for other
    // failures (vexlume::ReadRefusal with its own reason, a failed
    // allocation as outOfMemory); each becomes a result whose message names
    // the file.
    // vexlume::Cancelled passes through.
    Result ReadFile(const std::string& fullPath,
                    const std::function<void(vexlume::ByteSource&, bool empty)>& read) const;
    // The document now holds the file at `fullPath`, as saved.
    void TakeFile(const std::string& fullPath);
    // Untitled and unmodified, as a new document is.
    void ResetFile();
    // Writes `bytes()` to path without ever destroying an existing file;
    // on success the document takes that path and is no longer modified.
    // A `problem` (why the document as it is must not be saved, for the
    // user) refuses it before anything is written.
    Result WriteFile(const std::string& path, const std::string& problem,
                     const std::function<std::string()>& bytes);
    // Told when the path or the modified flag changed.
    void SetFileStateListener(std::function<void()> listener) {
        m_onFileState = std::move(listener);
    }

private:
    void SetPath(const std::string& fullPath);

    vexlume::FileSystem* m_fileSystem = &vexlume::RealFileSystem();
    std::string m_pathName;
    std::function<void()> m_onFileState;
    bool m_modified = false;
};
