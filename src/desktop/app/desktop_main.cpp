// The desktop module's entry point: the program's command line, parsed
// again here, runs through the application (the editor, -render, -check).
#include "core/cli/effect_command_line_info.h"
#include "core/io/interrupt_cleanup.h"
#include "desktop/app/particle_app.h"

extern "C" __attribute__((visibility("default"))) int vexlume_desktop_main(int argc, char** argv) {
    // The module holds its own copy of the core, and so its own table of
    // unfinished writes: its handlers take over from the program's.
    vexlume::InstallInterruptCleanup();
    CommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(argc, argv);
    EditorApp app;
    return app.Run(argc > 0 ? argv[0] : "vexlume", cmdInfo);
}
