#include "desktop/app/rendering_record.h"

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rendering_record {

namespace {

// Variables that choose or steer the OpenGL libraries: which vendor's GLX,
// which driver, software or not, its options; and where libraries are
// found.
bool SteersOpenGL(const std::string& name) {
    static const char* const prefixes[] = {"LIBGL_", "MESA_", "GALLIUM_", "LP_", "__GLX_", "__GL_"};
    for (const char* prefix : prefixes)
        if (name.rfind(prefix, 0) == 0) return true;
    return name == "QT_XCB_GL_INTEGRATION" || name == "QT_OPENGL" || name == "LD_LIBRARY_PATH" ||
           name == "LD_PRELOAD";
}

// The libraries of the OpenGL stack by their file names: the dispatch and
// the vendors' GLX and EGL, Mesa's shared parts and its drivers, the code
// generator the software renderer compiles with, the kernel driver's
// library, NVIDIA's own.
bool IsOpenGLLibrary(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    static const char* const prefixes[] = {"libGL",    "libEGL", "libOpenGL",
                                           "libglapi", "libgbm", "libgallium",
                                           "libLLVM",  "libdrm", "libnvidia"};
    for (const char* prefix : prefixes)
        if (name.rfind(prefix, 0) == 0) return true;
    return name.find("_dri.so") != std::string::npos;
}

// A file as it is now: another file at the same path (a package upgrade
// writes a new one and renames it over the old) or the same file changed
// tells apart.
std::string Identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "missing";
    std::ostringstream out;
    out << st.st_dev << ':' << st.st_ino << ':' << st.st_size << ':' << st.st_mtim.tv_sec << '.'
        << st.st_mtim.tv_nsec << ':' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec;
    return out.str();
}

}  // namespace

std::string ServerOf(Display* display) {
    std::string server = std::string(DisplayString(display)) + " " + ServerVendor(display) + " " +
                         std::to_string(VendorRelease(display));
    for (const char* extension : {"GLX", "DRI2", "DRI3"}) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        server += std::string(
                      XQueryExtension(display, extension, &opcode, &event, &error) ? " " : " no ") +
                  extension;
    }
    return server;
}

std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> libraries;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // address, permissions, offset, device, inode, then the path.
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (IsOpenGLLibrary(path)) libraries.push_back(path);
    }
    std::sort(libraries.begin(), libraries.end());
    libraries.erase(std::unique(libraries.begin(), libraries.end()), libraries.end());
    return libraries;
}

std::string Make(const std::string& server, const std::vector<std::string>& libraries,
                 const char* const* environment) {
    std::vector<std::string> variables;
    for (const char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (SteersOpenGL(text.substr(0, text.find('=')))) variables.push_back(text);
    }
    std::sort(variables.begin(), variables.end());
    std::vector<std::string> files = libraries;
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    std::string record = "server " + server + "\n";
    for (const std::string& variable : variables) record += "env " + variable + "\n";
    for (const std::string& file : files) record += "file " + file + " " + Identity(file) + "\n";
    return record;
}

bool Holds(const std::string& record, const std::string& server, const char* const* environment) {
    if (record.empty()) return false;
    // The libraries the record names, checked as they are now.
    std::vector<std::string> libraries;
    std::istringstream lines(record);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("file ", 0) != 0) continue;
        const std::size_t identity = line.rfind(' ');
        if (identity <= 5) return false;
        libraries.push_back(line.substr(5, identity - 5));
    }
    return Make(server, libraries, environment) == record;
}

}  // namespace rendering_record
