/*
 * Prepares the in-game test of an effect and the command that launches it. WriteTestRoom checks
 * shader names and looks up every visible texture before it writes anything. Then it copies the
 * loose textures and writes the shader script, with the wall shader appended, and the room's map
 * into the home's test folder. FindGameProgram takes the folders from ProgramFolders and returns
 * the first executable game program in them. TestGameArguments builds the engine's command line,
 * quoting paths through EngineArgument, and LinkGameLibraries puts the engine's native libraries
 * beside the room. FieldOfViewAcross turns the preview's vertical field of view into the
 * horizontal one the engine is given.
 */
#include "core/gameroom/test_in_game.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/gamefs/texture_lookup.h"
#include "core/io/byte_source.h"
#include "core/io/file_writer.h"
#include "core/text/number_format.h"
#include "core/writers/export_checks.h"
#include "core/writers/export_writers.h"

namespace vexlume {

namespace {

// The file is written and committed before this returns; the header says a write that fails throws
// FileException.
void WriteFile(const std::string& path, std::string_view bytes) {
    FileWriter file(path, FileWriter::WriteErrors::DiskFull, FileWriter::Durability::Plain);
    file.Write(bytes);
    file.Commit();
}

// Reads as many bytes as the source reports remaining; an empty file gives an empty string and no
// read call.
std::string ReadWhole(const std::string& path) {
    EffectFileSource source(path);
    std::string bytes(static_cast<std::size_t>(source.Remaining()), '\0');
    if (!bytes.empty()) source.Read(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

std::string EngineArgument(const std::string& argument) {
    // The engine joins its arguments into one line, putting in double quotes
    // only those with a space, then cuts that line at every "+" outside
    // quotes and ends a word at "//" or "/*" (a comment): a path such as
    // /home/c++/cache would reach it cut short. Such an argument goes in
    // quotes of our own, which the engine takes off as it reads the word.
    if (argument.find(' ') != std::string::npos) return argument;
    // For example "/home/c++/cache" has no space but a "+", so it comes back as
    // "\"/home/c++/cache\"". "/my games/q3" has a space, so it returned unchanged above, since the
    // engine quotes that itself.
    const bool cut = argument.find_first_of("+;") != std::string::npos ||
                     argument.find("//") != std::string::npos ||
                     argument.find("/*") != std::string::npos ||
                     std::any_of(argument.begin(), argument.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < ' '; });
    return cut ? "\"" + argument + "\"" : argument;
}

bool WriteTestRoom(const Effect& effect, const RoomView& view, const std::string& home,
                   const std::vector<std::string>& gameFolders, std::string& problem) {
    // The name check comes first, so a name that cannot go into a shader fails before any lookup
    // or write.
    if (auto names = CheckShaderExport(effect)) {
        problem = names->message;
        return false;
    }
    // Every texture first: a missing one writes nothing.
    std::vector<std::pair<std::string, std::string>> copies;  // from, to (the game path)
    for (const Layer& layer : effect.layers) {
        const std::string& texture = layer.emitter.texture;
        // Hidden layers, layers with no texture and names starting with '$' are skipped; the wall
        // shader's "$whiteimage" is such a name.
        if (layer.hidden || texture.empty() || texture[0] == '$') continue;
        // Only the facts are asked for, so no picture is kept; the lookup serves to learn where
        // the file is.
        const TextureLookup found = LookUpTexture(gameFolders, texture, nullptr, true);
        if (!found.found) {
            problem = MissingTextureText(texture, found.problem);
            return false;
        }
        // A texture found in an archive has an empty file and is left for the game to read from
        // its own archive. The copy goes under found.name, the name actually read, which may carry
        // another extension than the path.
        if (!found.file.empty()) copies.emplace_back(found.file, found.name);
    }
    const std::filesystem::path folder = std::filesystem::path(home) / kTestGameFolder;
    std::filesystem::create_directories(folder / "maps");
    std::filesystem::create_directories(folder / "scripts");
    for (const auto& [from, to] : copies) {
        const std::filesystem::path target = folder / to;
        std::filesystem::create_directories(target.parent_path());
        WriteFile(target.string(), ReadWhole(from));
    }
    std::string script;
    StringSink sink(script);
    WriteShaderScript(effect, false, sink);
    script += "\r\n" + RoomWallShaderText();
    WriteFile((folder / "scripts" / (std::string(kTestMapName) + ".shader")).string(), script);
    WriteFile((folder / "maps" / (std::string(kTestMapName) + ".bsp")).string(),
              RoomMapBytes(EffectRoomFaces(effect), view));
    return true;
}

const std::vector<std::string>& GameProgramNames() {
    static const std::vector<std::string> names = {"ioquake3", "openarena", "quake3", "ioq3"};
    return names;
}

std::vector<std::string> ProgramFolders(const char* pathVariable) {
    std::vector<std::string> folders;
    const std::string path = pathVariable != nullptr ? pathVariable : "";
    // Running up to size takes the last entry too. Trace of "/usr/bin::bin:": "/usr/bin" is kept,
    // the empty entry and the relative "bin" are skipped, and the empty tail at 14 ends the loop.
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find(':', at), path.size());
        // Only whole paths: an empty or relative folder (".", "bin") would
        // run whatever program of that name the working folder holds.
        if (end > at && path[at] == '/') folders.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    for (const char* place : {"/usr/games", "/usr/local/games", "/usr/lib/ioquake3"})
        folders.emplace_back(place);
    return folders;
}

std::string FindGameProgram(const std::vector<std::string>& folders) {
    // Names form the outer loop, so an earlier name in a later folder beats a later name in an
    // earlier folder.
    for (const std::string& name : GameProgramNames()) {
        for (const std::string& folder : folders) {
            std::string candidate = folder;
            candidate += '/';
            candidate += name;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
    }
    return {};
}

std::vector<std::string> TestGameArguments(const std::string& home, const std::string& gameFolder,
                                           double fieldOfView, bool nativeCode) {
    std::vector<std::string> args = {"+set", "fs_homepath", EngineArgument(home),
                                     "+set", "fs_game",     kTestGameFolder};
    if (!gameFolder.empty()) {
        std::filesystem::path folder(gameFolder);
        // "/games/q3/baseq3/" has no filename, so it becomes "/games/q3/baseq3", which gives the
        // base path "/games/q3" and the base game "baseq3".
        if (!folder.has_filename()) folder = folder.parent_path();
        args.insert(args.end(),
                    {"+set", "fs_basepath", EngineArgument(folder.parent_path().string()), "+set",
                     "com_basegame", EngineArgument(folder.filename().string())});
    }
    if (nativeCode)
        args.insert(args.end(),
                    {"+set", "vm_game", "0", "+set", "vm_cgame", "0", "+set", "vm_ui", "0"});
    // Written whatever the locale, as the engine reads it.
    const std::string fov = FormatFixed6(fieldOfView);
    args.insert(args.end(),
                {"+set", "r_fullscreen", "0", "+set", "sv_pure", "0", "+set", "com_introplayed",
                 "1", "+set", "cg_fov", fov, "+set", "bot_enable", "0", "+devmap", kTestMapName});
    return args;
}

bool LinkGameLibraries(const std::string& program, const std::string& home) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path beside = fs::path(program).parent_path() / "baseq3";
    std::vector<fs::path> libraries;
    // The error code form means a missing baseq3 folder yields no entries, and so false, rather
    // than an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(beside, error))
        if (entry.path().extension() == ".so") libraries.push_back(entry.path());
    if (libraries.empty()) return false;
    const fs::path folder = fs::path(home) / kTestGameFolder;
    fs::create_directories(folder);
    for (const fs::path& library : libraries) {
        const fs::path link = folder / library.filename();
        // Any old link is removed first, since create_symlink fails on an existing path; a missing
        // one only sets the ignored error.
        fs::remove(link, error);
        fs::create_symlink(library, link);
    }
    return true;
}

double FieldOfViewAcross(double verticalDegrees, double aspect) {
    constexpr double kDegree = 3.14159265358979323846 / 180.0;
    // Example: 90° vertical at aspect 16/9 gives tan 45° = 1, times 1.778, atan ≈ 60.64°, so about
    // 121.3° across.
    return 2.0 * std::atan(std::tan(verticalDegrees * kDegree / 2.0) * aspect) / kDegree;
}

}  // namespace vexlume
