#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "core/document/particle_doc.h"

class QUndoStack;
class QWidget;
class RecentFileList;

// File > New, Open, Save, Save As, the recent files and dropped files: the
// document commands with the prompt to save a modified document first.
// Failures are shown in warning boxes.
class DocumentCommands : public QObject {
    Q_OBJECT
public:
    DocumentCommands(EffectDocument& doc, RecentFileList& recentFiles, QWidget* window);

    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnOpenRecentFile(int index);
    // Opens a file after the prompt to save; false when cancelled or failed.
    bool OpenDocumentFile(const QString& path);
    // A ready effect opened as a new one: untitled and unmodified, as after
    // File > New, so that closing it untouched asks nothing and Save asks
    // for a name (the effect's own suggested). The template's file is
    // never written.
    bool OpenTemplate(const QString& path);
    // Asks to save a modified document: true to go on (saved or discarded),
    // false when the user cancelled or the save failed.
    bool SaveModified();

    // The steps that can be undone: emptied when another document comes,
    // marked clean when the document is saved.
    void SetUndoStack(QUndoStack* stack) { m_undoStack = stack; }
    // How long an open runs before its progress shows, in milliseconds.
    void SetProgressDelay(int milliseconds) { m_progressDelay = milliseconds; }

signals:
    // The recent-file list changed (a file opened or saved under a new
    // name, or one that is gone left it). What the document itself shows
    // comes from its own changes (EffectDocument::Subscribe).
    void RecentFilesChanged();
    // An effect came from a file (an open, a template).
    void EffectOpened();
    // The effect on screen is about to be replaced (New, an open, a
    // template): what shows it may keep how it was seen.
    void LeavingEffect();

private:
    bool OpenWithoutPrompt(const std::string& path);
    // The file read whole with its progress; nothing (after telling why)
    // when it cannot be or the reading was cancelled.
    std::optional<EffectDocument::OpenedEffect> ReadFile(const std::string& path);
    void Adopt(EffectDocument::OpenedEffect opened);
    bool DoSave(const QString& path);
    void AddToRecentFiles(const std::string& path);

    EffectDocument& m_doc;
    RecentFileList& m_recentFiles;
    QWidget* m_window;
    QUndoStack* m_undoStack = nullptr;
    int m_progressDelay = 500;
};

// The filters of the effect file dialogs.
QStringList EffectFileFilters();
