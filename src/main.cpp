// Dispatches: help, version and mistakes on the command line are answered
// here; an export and the Game Check run here, without any window system or
// its libraries; everything else goes to the desktop module.
#include <unistd.h>

#include <clocale>
#include <iostream>
#include <new>

#include "core/cli/effect_command_line_info.h"
#include "core/document/particle_doc.h"
#include "core/export/batch_export.h"
#include "core/io/interrupt_cleanup.h"
#include "core/machine/time_zone.h"
#include "core/writers/product_info.h"
#include "desktop/launch/check_command.h"
#include "desktop/launch/desktop_module.h"
#include "desktop/launch/export_command.h"
#include "desktop/launch/play_command.h"
#include "desktop/settings/recent_file_list.h"

namespace {

int Run(int argc, char** argv) {
    // Take the user's locale as any desktop program does; our files and
    // numbers never depend on it.
    std::setlocale(LC_ALL, "");
    // Before any thread: the game's archives open without a file check per
    // entry.
    vexlume::ReadTimeZoneOnce();
    // Whatever this run writes (an export, a picture, a saved effect), an
    // interrupt, a full disk or a closed pipe leaves the old files whole.
    vexlume::InstallInterruptCleanup();

    CommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(argc, argv);
    if (!cmdInfo.unknownSwitch.empty()) {
        std::cerr << vexlume::CommandLineRefusal("unknown switch " + cmdInfo.unknownSwitch);
        return vexlume::kArgumentRefused;
    }
    if (!cmdInfo.argumentError.empty()) {
        std::cerr << vexlume::CommandLineRefusal(cmdInfo.argumentError);
        return vexlume::kArgumentRefused;
    }
    if (cmdInfo.showHelp) {
        std::cout << vexlume::CommandLineUsage();
        return 0;
    }
    if (cmdInfo.showVersion) {
        std::cout << kProductVersionText << '\n';
        return 0;
    }
    if (cmdInfo.IsExport()) {
        RecentFileList recent;
        // The process ends with the export: the effect's particles (up to a
        // million objects) are left to the system, which takes their memory
        // back at once, instead of being freed one by one first.
        // (Held by a global, so that a leak checker sees it still in reach.)
        static EffectDocument* doc = nullptr;
        doc = new EffectDocument;
        return RunExportCommand(cmdInfo, *doc, recent, std::cerr);
    }
    // The check reads the game's files and draws nothing: no window system.
    if (cmdInfo.shellCommand == vexlume::CommandKind::Check) {
        EffectDocument doc;
        return RunCheck(cmdInfo, doc, std::cout, std::cerr);
    }
    // Test in Game from the command line: the game runs in our place.
    if (cmdInfo.shellCommand == vexlume::CommandKind::Play) {
        EffectDocument doc;
        return RunPlayCommand(cmdInfo, doc, std::cerr);
    }
    return RunDesktopModule(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    // A command the system refuses memory (a memory limit, a crowded
    // machine) ends with a line and a status a build script can read, not
    // with an abort; the writes under way have put their old files back on
    // the way out.
    try {
        return Run(argc, argv);
    } catch (const vexlume::OutOfMemorySaid&) {
        return ExportFailed;
    } catch (const std::bad_alloc&) {
        // No allocation here: the text is written as it stands.
        static const char kSaid[] =
            "vexlume: Out of memory: the system refused the memory this command needs. "
            "Nothing was written.\n";
        const ssize_t ignored = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
        static_cast<void>(ignored);
        return ExportFailed;
    }
}
