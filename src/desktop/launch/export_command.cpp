#include "desktop/launch/export_command.h"

#include "core/cli/effect_command_line_info.h"
#include "core/export/batch_export.h"
#include "desktop/launch/recent_file_list.h"

int RunExportCommand(const CEffectCommandLineInfo& info, CParticleDoc& doc, RecentFileList& recent,
                     std::ostream& err) {
    recent.ReadList();
    const int status = RunBatchExport(info.ExportRequest(), doc, err,
                                      [&recent](const std::string& path) { recent.Add(path); });
    recent.WriteList();
    return status;
}
