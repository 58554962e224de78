/*
 * Runs a command-line export. The recent-file list is read first and written back after the
 * export, whatever its status, and each path the export reports is added to it.
 */
#include "desktop/launch/export_command.h"

#include <QCoreApplication>
#include <memory>

#include "core/cli/effect_command_line_info.h"
#include "core/export/batch_export.h"
#include "desktop/launch/check_command.h"
#include "desktop/settings/recent_file_list.h"

int RunExportCommand(const CommandLineInfo& info, EffectDocument& doc, RecentFileList& recent,
                     std::ostream& err) {
    recent.ReadList();
    vexlume::ExportRequest request = info.ExportRequest();
    // A coloured layer's copies are made of its texture in the game folder:
    // -gamedir's, or else the editor's.
    request.gameFolders = [&info] {
        // Game folders are worked out only when asked for. With no application object, one is made
        // for this call alone because the Preferences live in the editor's settings store; it is
        // destroyed on return.
        if (QCoreApplication::instance() != nullptr) return CommandGameFolders(info);
        const std::unique_ptr<QCoreApplication> application = SettingsApplication();
        return CommandGameFolders(info);
    };
    const int status =
        RunBatchExport(request, doc, err, [&recent](const std::string& path) { recent.Add(path); });
    recent.WriteList();
    return status;
}
