#include "core/platform/document.h"

#include <memory>
#include <new>

#include "core/platform/archive.h"
#include "core/platform/archive_exception.h"
#include "core/platform/byte_source.h"
#include "core/platform/file_exception.h"
#include "core/platform/file_writer.h"
#include "core/platform/full_path.h"

void CDocument::SetModifiedFlag(bool modified) {
    if (modified == m_bModified) return;
    m_bModified = modified;
    if (m_onModifiedChanged) m_onModifiedChanged(modified);
}

void CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
}

CDocument::Result CDocument::OpenDocumentFile(const std::string& path) {
    const std::string fullPath = vexlume::FullPath(path);
    // Only the bytes the format needs are read: whatever follows them in a
    // file costs neither time nor memory.
    std::unique_ptr<vexlume::EffectFileSource> source;
    try {
        source = std::make_unique<vexlume::EffectFileSource>(fullPath, *m_pFileSystem);
    } catch (const CFileException& e) {
        return {false, e.GetErrorMessage()};
    } catch (const std::bad_alloc&) {
        return {false, "Failed to open document."};
    }

    DeleteContents();
    Result result;
    if (!source->Empty()) {
        try {
            CArchive archive(*source);
            Serialize(archive);
        } catch (const CArchiveException&) {
            result = {false, "Unexpected file format."};
        } catch (const CFileException& e) {
            result = {false, e.GetErrorMessage()};
        } catch (const std::exception&) {
            result = {false, "Failed to open document."};
        }
    }
    if (!result.ok) {
        // Discard what was read so far and fall back to a new document.
        DeleteContents();
        OnNewDocument();
        return result;
    }
    m_strPathName = fullPath;
    SetModifiedFlag(false);
    return result;
}

CDocument::Result CDocument::SaveDocument(const std::string& path) {
    const std::string fullPath = vexlume::FullPath(path);
    try {
        std::string bytes;
        CArchive archive(bytes);
        Serialize(archive);
        vexlume::FileWriter file(fullPath, vexlume::FileWriter::WriteErrors::FromSystem,
                                 vexlume::FileWriter::Durability::Synced, *m_pFileSystem);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
    } catch (const CFileException& e) {
        return {false, e.GetErrorMessage()};
    } catch (const std::exception&) {
        return {false, "Failed to save document."};
    }
    m_strPathName = fullPath;
    SetModifiedFlag(false);
    return {};
}

std::string CDocument::GetTitle() const {
    return m_strPathName.empty() ? std::string("Untitled") : vexlume::FileNameOf(m_strPathName);
}

void CDocument::UpdateAllViews() {
    for (const auto& view : m_views) view();
}
