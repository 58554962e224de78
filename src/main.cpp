// Dispatches: help, version and mistakes on the command line are answered
// here; an export runs here, without any window system or its libraries;
// everything else goes to the desktop module.
#include <clocale>
#include <iostream>

#include "core/export/effect_command_line_info.h"
#include "core/export/product_info.h"
#include "core/model/particle_doc.h"
#include "core/platform/time_zone.h"
#include "desktop/launch/desktop_module.h"
#include "desktop/launch/export_command.h"
#include "desktop/launch/recent_file_list.h"

int main(int argc, char** argv) {
    // Take the user's locale as any desktop program does; our files and
    // numbers never depend on it.
    std::setlocale(LC_ALL, "");
    // Before any thread: the game's archives open without a file check per
    // entry.
    vexlume::ReadTimeZoneOnce();

    CEffectCommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(argc, argv);
    if (!cmdInfo.m_strUnknownSwitch.empty()) {
        std::cerr << "vexlume: unknown switch " << cmdInfo.m_strUnknownSwitch << '\n'
                  << vexlume::CommandLineUsageLine()
                  << "Try 'vexlume --help' for more information.\n";
        return 2;
    }
    if (!cmdInfo.m_strArgumentError.empty()) {
        std::cerr << "vexlume: " << cmdInfo.m_strArgumentError << '\n'
                  << vexlume::CommandLineUsageLine()
                  << "Try 'vexlume --help' for more information.\n";
        return 2;
    }
    if (cmdInfo.m_bShowHelp) {
        std::cout << vexlume::CommandLineUsage();
        return 0;
    }
    if (cmdInfo.m_bShowVersion) {
        std::cout << kProductVersionText << '\n';
        return 0;
    }
    if (cmdInfo.IsExport()) {
        RecentFileList recent;
        // The process ends with the export: the effect's particles (up to a
        // million objects) are left to the system, which takes their memory
        // back at once, instead of being freed one by one first.
        auto* doc = new CParticleDoc;
        return RunExportCommand(cmdInfo, *doc, recent, std::cerr);
    }
    return RunDesktopModule(argc, argv);
}
