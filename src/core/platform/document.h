#pragma once

#include <functional>
#include <string>

#include "core/platform/byte_source.h"
#include "core/platform/file_system.h"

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

    virtual ~FileDocument() = default;

    // Resets the contents; called for a new document and on close.
    virtual void DeleteContents() {}

    // A new, untitled, unmodified document.
    void OnNewDocument();
    // Writes the document to path without ever destroying an existing file;
    // on success the document takes that path and is no longer modified.
    Result SaveDocument(const std::string& path);
    // Resets the contents when the document goes away.
    void OnCloseDocument() { DeleteContents(); }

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
    // The file's bytes for the document as it is.
    virtual std::string ContentBytes() const = 0;
    // Why the document as it is must not be saved (a file it would make
    // could not be opened again), for the user; or empty.
    virtual std::string SaveProblem() const { return {}; }
    // The path or the modified flag changed.
    virtual void OnFileStateChanged() {}

private:
    void SetPath(const std::string& fullPath);

    vexlume::FileSystem* m_fileSystem = &vexlume::RealFileSystem();
    std::string m_pathName;
    bool m_modified = false;
};
