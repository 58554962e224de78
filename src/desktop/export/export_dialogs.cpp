/*
 * Describes each of the three exports as a row of data. A row says how to make the options dialog
 * from the effect and how to copy its choices into the request. It also gives the settings key
 * that remembers the folder, where the file dialog first opens, and whether it picks an existing
 * file. The rest says whether progress shows, what to refuse, and how to write. `ExportCommands`
 * walks a row in that order, and each writer returns the sentence the status bar shows.
 */
#include "desktop/export/export_dialogs.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <array>

#include "core/document/particle_doc.h"
#include "core/export/colour_images.h"
#include "core/export/export_formats.h"
#include "core/intomap/into_map.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_writers.h"
#include "core/writers/shader_list.h"
#include "desktop/export/export_news.h"
#include "desktop/export/export_prefab_dlg.h"
#include "desktop/export/export_shader_dlg.h"
#include "desktop/export/into_map_dlg.h"
#include "desktop/export/map_settings.h"
#include "desktop/platform/file_names.h"
#include "desktop/settings/settings.h"

namespace {

// Shader: whether to write the work-around form (not kept: off at every
// export) and nopicmip (kept with the effect).
std::unique_ptr<QDialog> MakeShaderDialog(QWidget* parent, const vexlume::Effect& effect) {
    // The dialog starts at the effect's own `noPicmip`. The work-around choice starts off at every
    // export.
    return std::make_unique<ExportShaderDialog>(parent, effect.noPicmip);
}

void TakeShaderOptions(const QDialog& dialog, vexlume::ExportRequest& request) {
    // The row pairs this with `MakeShaderDialog`, so the dialog it gets is an
    // `ExportShaderDialog`.
    const auto& shader = static_cast<const ExportShaderDialog&>(dialog);
    request.workaround = shader.workaround;
    request.noPicmip = shader.noPicmip;
}

// Before the first shader export: the scripts folder of the first game
// folder searched that has one.
QString GameScriptsFolder() {
    // The folders are tried in the order the settings give them, and the first with a scripts
    // subfolder wins. The result is empty when none has one, and `ChooseFile` then has no start
    // folder.
    for (const std::string& folder : Settings::GameFoldersToSearch()) {
        const QString scripts = QFile::decodeName(QByteArray::fromStdString(folder)) + "/scripts";
        if (QFileInfo(scripts).isDir()) return scripts;
    }
    return {};
}

// The map compiler reads only the scripts its list names; a script going
// into a folder with a list is added to it, so its name must be one the
// compiler can read there.
QString ShaderListRefusal(const QString& path) {
    // The name is checked only when both hold: a `shaderlist.txt` sits beside the target, and the
    // folder is named scripts. A target elsewhere is never refused here.
    if (!QFileInfo(QFileInfo(path).absolutePath() + "/shaderlist.txt").isFile() ||
        QFileInfo(path).absoluteDir().dirName() != "scripts")
        return {};
    // The check's text becomes the refusal. An empty result lets the export go on.
    if (auto problem = vexlume::CheckShaderListName(ToPath(path)))
        return QString::fromStdString(*problem);
    return {};
}

// The script, and the coloured layers' tinted copies of their texture, made
// from the game folder's picture and written beside it; then the script
// named in the folder's shader list.
QString WriteShader(const ExportJob& job) {
    const vexlume::Effect& effect = job.doc.GetEffect();
    const vexlume::ColourImagesWritten images = vexlume::ExportShaderWithImages(
        effect, job.request.output, job.request.workaround, job.doc.FileSystemInUse(),
        Settings::GameFoldersToSearch(), job.progress, job.request.noPicmip);
    QString news =
        QString("Wrote the shader script of %1 to %2.").arg(ParticlesText(effect), job.path);
    if (!images.images.empty()) {
        QStringList names;
        for (const std::string& image : images.images) names << QString::fromStdString(image);
        // For example, two images where one was new gives "read 2 images of their own in <folder>
        // (1 written now)", followed by both names.
        news += QString(
                    " The coloured layers read %1 of their own in %2 (%3 written now); "
                    "ship them with the map: %4.")
                    .arg(images.images.size() == 1 ? QString("1 image")
                                                   : QString("%1 images").arg(images.images.size()))
                    .arg(FromPath(images.folder))
                    .arg(images.written.size())
                    .arg(names.join(", "));
    }
    // The list is updated after the script is written. Added and Failed each add a sentence, and
    // any other outcome adds nothing.
    const vexlume::ShaderListUpdate list = vexlume::AddToShaderList(job.request.output);
    const QString listPath = FromPath(list.listPath);
    if (list.outcome == vexlume::ShaderListUpdate::Added)
        news += QString(" Added %1 to %2.").arg(QFileInfo(job.path).completeBaseName(), listPath);
    if (list.outcome == vexlume::ShaderListUpdate::Failed)
        news += QString(" The shader list %1 could not be updated. %2")
                    .arg(listPath, FromPath(list.message));
    return news;
}

// Prefab: the brushes' format, starting at the one chosen last.
std::unique_ptr<QDialog> MakePrefabDialog(QWidget* parent, const vexlume::Effect& /*effect*/) {
    return std::make_unique<ExportPrefabDialog>(parent, map_settings::BrushFormat());
}

void TakePrefabOptions(const QDialog& dialog, vexlume::ExportRequest& request) {
    const auto& prefab = static_cast<const ExportPrefabDialog&>(dialog);
    // The format is stored as soon as the dialog is accepted, so a file dialog cancelled later
    // still keeps it.
    map_settings::SetBrushFormat(prefab.format);
    request.axial = prefab.format == vexlume::BrushFormat::Axial;
}

QString WritePrefab(const ExportJob& job) {
    const vexlume::BrushFormat format =
        job.request.axial ? vexlume::BrushFormat::Axial : vexlume::BrushFormat::Primitives;
    vexlume::ExportPrefab(job.doc.GetEffect(), job.request.output, job.doc.FileSystemInUse(),
                          job.progress, false, {}, {format, {}});
    return QString("Wrote the prefab of %1 to %2%3.")
        .arg(ParticlesText(job.doc.GetEffect()), job.path,
             job.request.axial ? " in the axial form" : "");
}

// Into Map: where the emitter goes, starting at the point typed last.
std::unique_ptr<QDialog> MakeIntoMapDialog(QWidget* parent, const vexlume::Effect& /*effect*/) {
    return std::make_unique<IntoMapDialog>(parent, map_settings::EmitterOrigin());
}

void TakeIntoMapOptions(const QDialog& dialog, vexlume::ExportRequest& request) {
    const auto& intoMap = static_cast<const IntoMapDialog&>(dialog);
    // The point is stored for the next export, and `hasOrigin` marks the request as carrying one.
    map_settings::SetEmitterOrigin(intoMap.origin);
    request.hasOrigin = true;
    for (std::size_t k = 0; k < 3; ++k) request.origin[k] = intoMap.origin[k];
}

QString WriteIntoMap(const ExportJob& job) {
    const vexlume::IntoMapResult result =
        vexlume::PlaceIntoMap(job.doc.GetEffect(), job.request.output, job.request.origin,
                              job.doc.FileSystemInUse(), {}, false);
    const std::array<double, 3> at{job.request.origin[0], job.request.origin[1],
                                   job.request.origin[2]};
    // `replaced` picks between the two openings: the group already in the map was swapped, or the
    // effect's group was newly put in.
    QString news =
        QString("%1 %2 (%3) in %4, the emitter at %5.")
            .arg(result.replaced ? "Replaced the effect's group with" : "Put the effect's group of",
                 BrushesText(job.doc.GetEffect()),
                 QString::fromUtf8(vexlume::BrushFormatName(result.format).data()), job.path,
                 PointText(at));
    // `formatChosen` is set when the map had no brush to copy a format from.
    if (result.formatChosen) news += " The map had no brush to tell its format.";
    return news;
}

// Only Into Map writes into an existing file, shows no progress and adds a note to its failures.
// Only the shader export has a first folder and a refusal.
const std::array<ExportDialogRow, 3> kRows{{
    {.kind = vexlume::CommandKind::Shader,
     .makeDialog = &MakeShaderDialog,
     .takeOptions = &TakeShaderOptions,
     .folderKey = "Folders/ShaderExport",
     .firstFolder = &GameScriptsFolder,
     .writesIntoFile = false,
     .showsProgress = true,
     .failureNote = "",
     .refusal = &ShaderListRefusal,
     .write = &WriteShader},
    {.kind = vexlume::CommandKind::Prefab,
     .makeDialog = &MakePrefabDialog,
     .takeOptions = &TakePrefabOptions,
     .folderKey = "Folders/PrefabExport",
     .firstFolder = nullptr,
     .writesIntoFile = false,
     .showsProgress = true,
     .failureNote = "",
     .refusal = nullptr,
     .write = &WritePrefab},
    {.kind = vexlume::CommandKind::Into,
     .makeDialog = &MakeIntoMapDialog,
     .takeOptions = &TakeIntoMapOptions,
     .folderKey = "Map/MapFolder",
     .firstFolder = nullptr,
     .writesIntoFile = true,
     .showsProgress = false,
     .failureNote = " The map was left as it was.",
     .refusal = nullptr,
     .write = &WriteIntoMap},
}};

}  // namespace

std::span<const ExportDialogRow> ExportDialogRows() { return kRows; }

// A linear search over the three rows. It returns null for a kind with no row.
const ExportDialogRow* FindExportDialogRow(vexlume::CommandKind kind) {
    for (const ExportDialogRow& row : kRows)
        if (row.kind == kind) return &row;
    return nullptr;
}
