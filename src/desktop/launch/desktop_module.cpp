/*
 * Finds the editor's desktop module at run time, loads it and hands it the command line.
 * ProgramFolder reads the running executable's path from /proc/self/exe. InstalledModule builds
 * the installed location from the build-time VEXLUME_MODULE_DIR. RunDesktopModule tries that
 * location, then the program's own folder, and calls the entry point of the first file that
 * exists. Each failure is reported on standard error with status 1.
 */
#include "desktop/launch/desktop_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

// The folder of the running program's file, symbolic links followed; empty
// when the system does not say.
std::string ProgramFolder() {
    std::vector<char> path(4096);
    const ssize_t size = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink writes no terminating zero and cuts a long path to the buffer's size, so a result
    // that fills the whole buffer may be truncated and is refused.
    if (size <= 0 || static_cast<std::size_t>(size) >= path.size()) return {};
    std::string file(path.data(), static_cast<std::size_t>(size));
    const std::string::size_type slash = file.find_last_of('/');
    // For example, /opt/v/bin/vexlume gives /opt/v/bin; a path with no slash gives nothing.
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string InstalledModule(const std::string& programFolder) {
    const std::string libraries = VEXLUME_MODULE_DIR;
    // An absolute module folder is used as it stands; a relative one is taken from the program
    // folder's parent.
    if (!libraries.empty() && libraries.front() == '/') return libraries + "/" + kDesktopModuleFile;
    return programFolder + "/../" + libraries + "/" + kDesktopModuleFile;
}

}  // namespace

int RunDesktopModule(int argc, char** argv) {
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        std::cerr << "vexlume: cannot start the editor: the program's own folder is unknown.\n";
        return 1;
    }
    std::string tried;
    for (const std::string& file : {InstalledModule(folder), folder + "/" + kDesktopModuleFile}) {
        // A missing file only adds to the list named in the final message; a file that exists but
        // fails to load ends the search at once.
        if (::access(file.c_str(), F_OK) != 0) {
            tried += tried.empty() ? file : " or " + file;
            continue;
        }
        // RTLD_NOW resolves every symbol while loading, so an unresolved one fails here with
        // dlerror's reason rather than later in the run.
        void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            std::cerr << "vexlume: cannot start the editor: " << ::dlerror() << '\n';
            return 1;
        }
        auto entry = reinterpret_cast<DesktopEntry>(::dlsym(module, kDesktopEntryPoint));
        if (entry == nullptr) {
            std::cerr << "vexlume: cannot start the editor: " << file << " has no "
                      << kDesktopEntryPoint << ".\n";
            return 1;
        }
        // The module stays loaded until the process ends: its objects may
        // be destroyed at exit.
        return entry(argc, argv);
    }
    std::cerr << "vexlume: cannot start the editor: its desktop part is missing (looked for "
              << tried << ").\n";
    return 1;
}
