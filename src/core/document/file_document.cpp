/*
 * Keeps the file side of a document. Reads pass the opened file to a caller's callback, and each
 * kind of exception it throws becomes a Result whose message names the file. Writes build the
 * bytes before the synced writer exists. The path and the modified flag change through setters
 * that call the file-state listener only when a value really changes.
 */
#include "core/document/file_document.h"

#include <memory>
#include <new>

#include "core/io/archive_exception.h"
#include "core/io/file_exception.h"
#include "core/io/file_writer.h"
#include "core/io/full_path.h"
#include "core/io/read_refusal.h"

namespace {

// A message that does not name its file already is told which one.
FileDocument::Result Failure(const std::string& message, const std::string& path) {
    FileDocument::Result result{false, message, path};
    // A message already holding the path is kept; otherwise "disk full" for /a/b becomes "/a/b:
    // disk full".
    if (message.find(path) == std::string::npos) result.message = path + ": " + message;
    return result;
}

}  // namespace

void FileDocument::SetModifiedFlag(bool modified) {
    // Setting the flag it already has tells no listener, so repeated edits report the change once.
    if (modified == m_modified) return;
    m_modified = modified;
    if (m_onFileState) m_onFileState();
}

void FileDocument::SetPath(const std::string& fullPath) {
    if (fullPath == m_pathName) return;
    m_pathName = fullPath;
    if (m_onFileState) m_onFileState();
}

void FileDocument::ResetFile() {
    // Each setter notifies on its own, so a listener may be called twice here.
    SetPath(std::string());
    SetModifiedFlag(false);
}

FileDocument::Result FileDocument::ReadFile(
    const std::string& fullPath,
    const std::function<void(vexlume::ByteSource&, bool empty)>& read) const {
    // Only the bytes the format needs are read: whatever follows them in a
    // file costs neither time nor memory.
    std::unique_ptr<vexlume::EffectFileSource> source;
    try {
        // The source is created inside the try, so a failure to open the file maps to the same
        // results as a failure while reading.
        source = std::make_unique<vexlume::EffectFileSource>(fullPath, *m_fileSystem);
        read(*source, source->Empty());
    } catch (const ArchiveException&) {
        return Failure("Unexpected file format.", fullPath);
    } catch (const FileException& e) {
        return Failure(e.GetErrorMessage(), fullPath);
    } catch (const vexlume::ReadRefusal& e) {
        return Failure(e.what(), fullPath);
    } catch (const std::bad_alloc&) {
        // Said as such: the command line ends with its own status for it.
        Result failure = Failure(kOutOfMemoryReason, fullPath);
        failure.outOfMemory = true;
        return failure;
    } catch (const std::exception&) {
        return Failure("Failed to open document.", fullPath);
    }
    return {true, {}, fullPath};
}

void FileDocument::TakeFile(const std::string& fullPath) {
    SetPath(fullPath);
    SetModifiedFlag(false);
}

FileDocument::Result FileDocument::WriteFile(const std::string& path, const std::string& problem,
                                             const std::function<std::string()>& contentBytes) {
    const std::string fullPath = vexlume::FullPath(path);
    // Refused before anything is written: the old file stays.
    if (!problem.empty()) return Failure(problem, fullPath);
    try {
        // The bytes are produced before the writer is created, so a throwing contentBytes is
        // reported as a failed save.
        const std::string bytes = contentBytes();
        vexlume::FileWriter file(fullPath, vexlume::FileWriter::WriteErrors::FromSystem,
                                 vexlume::FileWriter::Durability::Synced, *m_fileSystem);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    } catch (const FileException& e) {
        return Failure(e.GetErrorMessage(), fullPath);
    } catch (const std::exception&) {
        return Failure("Failed to save document.", fullPath);
    }
    // Reached only after Commit returned, so a failed save keeps the old path and the modified
    // flag.
    TakeFile(fullPath);
    return {true, {}, fullPath};
}

std::string FileDocument::GetTitle() const {
    return m_pathName.empty() ? std::string("Untitled") : vexlume::FileNameOf(m_pathName);
}
