#pragma once

// The editor's windows, its preview and every command but the exports live
// in a module of their own, loaded only when one of them is asked for: an
// export never loads the window system's libraries.

// The module's file name, and the entry point it offers: it takes the
// program's command line and returns its exit status.
inline constexpr const char* kDesktopModuleFile = "vexlume-desktop.so";
inline constexpr const char* kDesktopEntryPoint = "vexlume_desktop_main";
using DesktopEntry = int (*)(int argc, char** argv);

// Loads the module and runs the command line through it. The module is
// looked for in the program's own folder of the library folder (an
// installed program: bin/../lib/ARCH/vexlume), then beside the program (a
// build folder). When it cannot be loaded, says why on standard error and
// returns 1.
int RunDesktopModule(int argc, char** argv);
