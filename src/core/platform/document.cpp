/*
 * Carries a document through new, open and save while keeping its path, modified flag and title.
 * Open and save first turn the given path into a full path, and turn every failure into a Result
 * whose message names the file. Only on success do they set the path and then clear the modified
 * flag. Both setters call OnFileStateChanged only when their value really changes, so each change
 * is announced once.
 */
#include "core/platform/document.h"

#include <memory>
#include <new>

#include "core/platform/archive_exception.h"
#include "core/platform/file_exception.h"
#include "core/platform/file_writer.h"
#include "core/platform/full_path.h"

namespace {

// A message that does not name its file already is told which one.
CDocument::Result Failure(const std::string& message, const std::string& path) {
    // A message that already contains the path, such as a CFileException text with %1 filled in,
    // is kept as it is; any other message becomes "path: message".
    CDocument::Result result{false, message, path};
    if (message.find(path) == std::string::npos) result.message = path + ": " + message;
    return result;
}

}  // namespace

void CDocument::SetModifiedFlag(bool modified) {
    // Returning early on an unchanged value keeps OnFileStateChanged from firing needlessly.
    if (modified == m_bModified) return;
    m_bModified = modified;
    OnFileStateChanged();
}

void CDocument::SetPath(const std::string& fullPath) {
    if (fullPath == m_strPathName) return;
    m_strPathName = fullPath;
    OnFileStateChanged();
}

void CDocument::OnNewDocument() {
    DeleteContents();
    SetPath(std::string());
    SetModifiedFlag(false);
}

CDocument::Result CDocument::OpenDocumentFile(const std::string& path) {
    const std::string fullPath = vexlume::FullPath(path);
    // Only the bytes the format needs are read: whatever follows them in a
    // file costs neither time nor memory.
    std::unique_ptr<vexlume::EffectFileSource> source;
    try {
        // Constructing the source can throw; file errors and a refused allocation each become a
        // Result here.
        source = std::make_unique<vexlume::EffectFileSource>(fullPath, *m_pFileSystem);
    } catch (const CFileException& e) {
        return Failure(e.GetErrorMessage(), fullPath);
    } catch (const std::bad_alloc&) {
        return Failure("Failed to open document.", fullPath);
    }

    if (source->Empty()) {
        // A file of no bytes opens as a new document under its name.
        DeleteContents();
    } else {
        try {
            // On any read failure the function returns before SetPath, so the path and modified
            // flag stay as they were.
            ReadContents(*source);
        } catch (const CArchiveException&) {
            return Failure("Unexpected file format.", fullPath);
        } catch (const CFileException& e) {
            return Failure(e.GetErrorMessage(), fullPath);
        } catch (const std::exception&) {
            return Failure("Failed to open document.", fullPath);
        }
    }
    // The path is set before the flag is cleared, and each setter may call OnFileStateChanged.
    SetPath(fullPath);
    SetModifiedFlag(false);
    return {true, {}, fullPath};
}

CDocument::Result CDocument::SaveDocument(const std::string& path) {
    const std::string fullPath = vexlume::FullPath(path);
    try {
        // The bytes are built before the FileWriter exists, so a failure in ContentBytes never
        // opens the file.
        const std::string bytes = ContentBytes();
        vexlume::FileWriter file(fullPath, vexlume::FileWriter::WriteErrors::FromSystem,
                                 vexlume::FileWriter::Durability::Synced, *m_pFileSystem);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    } catch (const CFileException& e) {
        return Failure(e.GetErrorMessage(), fullPath);
    } catch (const std::exception&) {
        return Failure("Failed to save document.", fullPath);
    }
    // The document takes the path only after Write and Commit return without throwing.
    SetPath(fullPath);
    SetModifiedFlag(false);
    return {true, {}, fullPath};
}

std::string CDocument::GetTitle() const {
    return m_strPathName.empty() ? std::string("Untitled") : vexlume::FileNameOf(m_strPathName);
}
