// The desktop module's entry point: the program's command line, parsed
// again here, runs through the application (the editor, -render, -check).
#include "core/cli/effect_command_line_info.h"
#include "desktop/app/particle_app.h"

extern "C" __attribute__((visibility("default"))) int vexlume_desktop_main(int argc, char** argv) {
    CEffectCommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(argc, argv);
    CParticleApp app;
    return app.Run(argc > 0 ? argv[0] : "vexlume", cmdInfo);
}
