#include "desktop/app/document_commands.h"

#include <QFile>
#include <QUndoStack>
#include <QWidget>

#include "core/document/particle_doc.h"
#include "desktop/platform/file_names.h"
#include "desktop/platform/progress_dialog.h"
#include "desktop/platform/ui_services.h"
#include "desktop/settings/recent_file_list.h"
#include "desktop/settings/settings.h"

QStringList EffectFileFilters() { return {"Vexlume Effects (*.vxl)", "All Files (*.*)"}; }

DocumentCommands::DocumentCommands(EffectDocument& doc, RecentFileList& recentFiles,
                                   QWidget* window)
    : QObject(window), m_doc(doc), m_recentFiles(recentFiles), m_window(window) {}

void DocumentCommands::AddToRecentFiles(const std::string& path) {
    m_recentFiles.Add(path);
    m_recentFiles.WriteList();
    emit RecentFilesChanged();
}

bool DocumentCommands::SaveModified() {
    if (!m_doc.IsModified()) return true;
    const QString text = QString("Save changes to %1?").arg(FromPath(m_doc.GetTitle()));
    switch (UiServices::Instance().AskYesNoCancel(m_window, text)) {
        case UiServices::Answer::Yes:
            return OnFileSave();
        case UiServices::Answer::No:
            return true;
        default:
            return false;
    }
}

void DocumentCommands::OnFileNew() {
    if (!SaveModified()) return;
    emit LeavingEffect();
    m_doc.OnNewDocument();
    if (m_undoStack) m_undoStack->clear();
}

// The file is chosen first; only a chosen file makes the modified document
// ask to be saved, and a cancelled choice changes nothing.
void DocumentCommands::OnFileOpen() {
    const QString path = UiServices::Instance().GetOpenFileName(
        m_window, EffectFileFilters(), Settings::LastFolder(Settings::kEffectsFolder));
    Settings::RememberFolderOf(Settings::kEffectsFolder, path);
    if (path.isEmpty() || !SaveModified()) return;
    OpenWithoutPrompt(ToPath(path));
}

bool DocumentCommands::OpenDocumentFile(const QString& path) {
    // Read first: a file that is not an effect is refused without asking to
    // save the effect on screen, which stays.
    std::optional<EffectDocument::OpenedEffect> opened = ReadFile(ToPath(path));
    if (!opened || !SaveModified()) return false;
    Adopt(std::move(*opened));
    return true;
}

void DocumentCommands::OnOpenRecentFile(int index) {
    const auto& entries = m_recentFiles.Entries();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
    if (!SaveModified()) return;
    const std::string path = entries[static_cast<std::size_t>(index)];
    if (!OpenWithoutPrompt(path)) {
        // A recent file that cannot be opened leaves the list.
        m_recentFiles.Remove(static_cast<std::size_t>(index));
        m_recentFiles.WriteList();
        emit RecentFilesChanged();
    }
}

bool DocumentCommands::OpenWithoutPrompt(const std::string& path) {
    const std::optional<EffectDocument::OpenedEffect> opened = ReadFile(path);
    if (!opened) return false;
    Adopt(*opened);
    return true;
}

std::optional<EffectDocument::OpenedEffect> DocumentCommands::ReadFile(const std::string& path) {
    // Drawing up to a million particles takes a while: it shows its
    // progress, and Cancel leaves the effect as it was.
    DelayedProgressDialog progress(m_window, "Opening the effect...", m_progressDelay);
    m_doc.SetGenerationProgress(&progress);
    std::optional<EffectDocument::OpenedEffect> opened;
    try {
        opened = m_doc.ReadEffectFile(path);
    } catch (const vexlume::Cancelled&) {
        m_doc.SetGenerationProgress(nullptr);
        return std::nullopt;
    }
    m_doc.SetGenerationProgress(nullptr);
    // A file that cannot be read changes nothing: the effect on screen, its
    // title and its steps stay as they were.
    if (!opened->result.ok) {
        UiServices::Instance().Message(m_window, FromPath(opened->result.message),
                                       UiServices::Icon::Warning);
        return std::nullopt;
    }
    return opened;
}

void DocumentCommands::Adopt(EffectDocument::OpenedEffect opened) {
    emit LeavingEffect();
    m_doc.Adopt(std::move(opened));
    // The old steps belong to another effect.
    if (m_undoStack) m_undoStack->clear();
    AddToRecentFiles(m_doc.GetPathName());
    emit EffectOpened();
}

bool DocumentCommands::OpenTemplate(const QString& path) {
    std::optional<EffectDocument::OpenedEffect> opened = ReadFile(ToPath(path));
    if (!opened || !SaveModified()) return false;
    emit LeavingEffect();
    m_doc.OnNewDocument();
    if (!opened->empty) m_doc.SetEffect(std::move(opened->effect));
    if (m_undoStack) m_undoStack->clear();
    emit EffectOpened();
    return true;
}

bool DocumentCommands::OnFileSave() {
    if (m_doc.GetPathName().empty()) return OnFileSaveAs();
    return DoSave(FromPath(m_doc.GetPathName()));
}

bool DocumentCommands::OnFileSaveAs() {
    // A saved effect keeps its name; a new one is offered its effect name.
    const QString initial = m_doc.GetPathName().empty()
                                ? SuggestedFileName(m_doc.GetEffect(), "vxl")
                                : FromPath(m_doc.GetPathName());
    const QString path =
        UiServices::Instance().GetSaveFileName(m_window, EffectFileFilters(), "vxl", initial,
                                               Settings::LastFolder(Settings::kEffectsFolder));
    Settings::RememberFolderOf(Settings::kEffectsFolder, path);
    if (path.isEmpty()) return false;
    if (!DoSave(path)) return false;
    // The File menu lists the file now open, as an open does.
    AddToRecentFiles(m_doc.GetPathName());
    return true;
}

bool DocumentCommands::DoSave(const QString& path) {
    FileDocument::Result result = m_doc.SaveDocument(ToPath(path));
    if (!result.ok) {
        UiServices::Instance().Message(m_window, FromPath(result.message),
                                       UiServices::Icon::Warning);
        return false;
    }
    if (m_undoStack) m_undoStack->setClean();
    return true;
}
