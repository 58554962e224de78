#pragma once

#include <QString>
#include <memory>
#include <span>

#include "core/export/batch_export.h"
#include "core/export/command_kind.h"

class EffectDocument;
class QDialog;
class QWidget;

namespace vexlume {
class Progress;
struct Effect;
}  // namespace vexlume

// What an export's writer in the editor is handed: the file chosen and the
// options its dialog gave, in the request the command line fills for the
// same export (its output is the file's path).
struct ExportJob {
    const EffectDocument& doc;
    const QString& path;
    const vexlume::ExportRequest& request;
    vexlume::Progress* progress;  // null for an export that shows none
};

// The editor's part of an export, beside its row in the core (name,
// extension, file filter and the command line's writer, in
// core/export/export_formats.h): its options dialog, where its file dialog
// starts, and how the editor writes it and says what it wrote.
// ExportCommands::RunExport runs any of them the same way. A new export is
// a row here and its menu entry.
struct ExportDialogRow {
    vexlume::CommandKind kind;
    // Makes the options dialog, started at the options kept: the effect's
    // own, or those in the settings. Null: an export without options.
    std::unique_ptr<QDialog> (*makeDialog)(QWidget* parent, const vexlume::Effect& effect);
    // Takes the options of the accepted dialog (one that makeDialog made)
    // into the request, and keeps in the settings those the next export
    // starts at. The request comes holding the effect's own options; a
    // change of those is made a step of the effect.
    void (*takeOptions)(const QDialog& dialog, vexlume::ExportRequest& request);
    // The settings' key of the folder its file dialog starts in: the one
    // its last file was in.
    const char* folderKey;
    // Where the file dialog starts before any file was chosen; null: the
    // working folder.
    QString (*firstFolder)();
    // The file is one that exists and is written into (a map), chosen in
    // an open dialog; otherwise a save dialog names a new one.
    bool writesIntoFile;
    // A progress window shows when the writing runs long.
    bool showsProgress;
    // Said after a failure's message: what became of the file.
    const char* failureNote;
    // Why the file chosen is refused before anything is written, or empty;
    // null: none is.
    QString (*refusal)(const QString& path);
    // Writes the file; returns what the status bar says of it. Throws as
    // the core's writers do (FileException, UnreadableNameError,
    // MapRefusedError, Cancelled, std::bad_alloc).
    QString (*write)(const ExportJob& job);
};

std::span<const ExportDialogRow> ExportDialogRows();
// The row of an export of the core's table (every one has one), or null.
const ExportDialogRow* FindExportDialogRow(vexlume::CommandKind kind);
