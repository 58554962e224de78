#pragma once

#include <string>
#include <vector>

struct _XDisplay;

// What a rendering check that passed holds for, kept in the settings so that
// a later start on the same set-up need not wait for the check before it
// shows its window (the check loads the renderer, the slowest step of a
// start; it is made again meanwhile, and the preview waits for it). The
// record is text, a line for each thing it holds for:
//   server NAME      the display's server as the check met it
//   env NAME=VALUE   each environment variable that steers the OpenGL
//                    libraries and their choice (LIBGL_*, MESA_*, GALLIUM_*,
//                    LP_*, __GLX_*, __GL_*, QT_XCB_GL_INTEGRATION, QT_OPENGL,
//                    LD_LIBRARY_PATH, LD_PRELOAD)
//   file PATH ID     each library of the OpenGL stack the check loaded (the
//                    GL dispatch, the vendor's GLX, the driver, the compiler
//                    it generates code with, the kernel driver's library),
//                    and its identity: its device, inode, size and times
// A package upgrade replaces the files; another driver chosen comes with
// another server or other variables.
namespace rendering_record {

// The display's server: its name as given, the vendor and release it tells,
// and whether it offers GLX, DRI2 and DRI3 (a round trip each; nothing of
// OpenGL is loaded).
std::string ServerOf(_XDisplay* display);

// The libraries of the OpenGL stack mapped into this process now.
std::vector<std::string> LoadedLibraries();

// The record of a check that passed on `server`, with the libraries given,
// under the environment `environment` (as `environ`: "NAME=VALUE" strings,
// a null at the end).
std::string Make(const std::string& server, const std::vector<std::string>& libraries,
                 const char* const* environment);

// Whether `record` holds for `server` and the environment now: the same
// server, the same variables, and every library it names still the same
// file. An empty or damaged record holds for nothing.
bool Holds(const std::string& record, const std::string& server, const char* const* environment);

}  // namespace rendering_record
