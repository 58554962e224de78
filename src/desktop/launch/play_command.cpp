/*
 * Opens the effect, finds the game program, writes the test room under the user's cache folder and
 * replaces this process with the game. Each failure before the exec prints one line on err and
 * returns OpenFailed or ExportFailed.
 */
#include "desktop/launch/play_command.h"

#include <unistd.h>

#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cli/effect_command_line_info.h"
#include "core/document/particle_doc.h"
#include "core/export/batch_export.h"
#include "core/gameroom/test_in_game.h"
#include "core/io/file_exception.h"
#include "core/preview/camera.h"
#include "desktop/launch/check_command.h"
#include "desktop/settings/settings.h"

int RunPlayCommand(const CommandLineInfo& info, EffectDocument& doc, std::ostream& err) {
    if (!OpenEffectOfCommand(info.fileName, doc, err)) return OpenFailed;
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Tandrel", "Vexlume");
    // A program chosen in the Preferences wins; otherwise the folders listed in PATH are searched.
    std::string program = store.value("Game/Program").toString().toStdString();
    if (program.empty())
        program = vexlume::FindGameProgram(vexlume::ProgramFolders(std::getenv("PATH")));
    if (program.empty()) {
        err << "vexlume: No game program was found to test the effect in: install ioquake3 or "
               "OpenArena, or choose the game program in the editor's Edit > Preferences.\n";
        return ExportFailed;
    }
    const OrbitCamera camera;  // where the preview starts
    const double centre[3] = {camera.centre[0], camera.centre[1], camera.centre[2]};
    const vexlume::RoomView view =
        vexlume::ViewOfPreviewCamera(camera.yaw, camera.pitch, camera.distance, centre);
    // The same folder is passed on to LinkGameLibraries and TestGameArguments below.
    const std::string home =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString() +
        "/vexlume/test-in-game";
    std::string problem;
    // WriteTestRoom reports a refusal through its return value and `problem`, and file or other
    // errors by throwing; all three end the command with ExportFailed.
    try {
        if (!vexlume::WriteTestRoom(doc.GetEffect(), view, home, CommandGameFolders(info),
                                    problem)) {
            err << "vexlume: " << problem << '\n';
            return ExportFailed;
        }
    } catch (const FileException& e) {
        err << "vexlume: File writing failed. " << e.GetErrorMessage() << '\n';
        return ExportFailed;
    } catch (const std::exception& e) {
        err << "vexlume: The room could not be written: " << e.what() << '\n';
        return ExportFailed;
    }
    const std::string gameFolder =
        !info.gameDir.empty() ? info.gameDir : Settings::GameFolder().toStdString();
    bool nativeCode = false;
    try {
        nativeCode = vexlume::LinkGameLibraries(program, home);
    } catch (const std::exception&) {
        // Without them the game takes its own code from the game folder.
    }
    std::vector<std::string> args = vexlume::TestGameArguments(
        home, gameFolder, vexlume::FieldOfViewAcross(camera.fov, 4.0 / 3.0), nativeCode);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until execv. The
    // list ends with the null pointer execv requires, and the program's path serves as argv[0].
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // execv replaces the process image, so anything still buffered in err would be lost.
    err.flush();
    ::execv(program.c_str(), argv.data());
    // execv returns only when it fails, with errno saying why.
    err << "vexlume: The game program " << program
        << " could not be started: " << std::strerror(errno) << ".\n";
    return ExportFailed;
}
