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
#include "core/platform/file_exception.h"
#include "core/preview/camera.h"
#include "desktop/launch/check_command.h"
#include "desktop/launch/settings.h"

int RunPlayCommand(const CEffectCommandLineInfo& info, CParticleDoc& doc, std::ostream& err) {
    if (!OpenEffectOfCommand(info.m_strFileName, doc, err)) return kOpenFailed;
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Tandrel", "Vexlume");
    std::string program = store.value("Game/Program").toString().toStdString();
    if (program.empty())
        program = vexlume::FindGameProgram(vexlume::ProgramFolders(std::getenv("PATH")));
    if (program.empty()) {
        err << "vexlume: No game program was found to test the effect in: install ioquake3 or "
               "OpenArena, or choose the game program in the editor's Edit > Preferences.\n";
        return kExportFailed;
    }
    const CCamera camera;  // where the preview starts
    const double centre[3] = {camera.m_fCentre[0], camera.m_fCentre[1], camera.m_fCentre[2]};
    const vexlume::RoomView view =
        vexlume::ViewOfPreviewCamera(camera.m_fYaw, camera.m_fPitch, camera.m_fDistance, centre);
    const std::string home =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString() +
        "/vexlume/test-in-game";
    std::string problem;
    try {
        if (!vexlume::WriteTestRoom(doc.GetEffect(), view, home, CommandGameFolders(info),
                                    problem)) {
            err << "vexlume: " << problem << '\n';
            return kExportFailed;
        }
    } catch (const CFileException& e) {
        err << "vexlume: File writing failed. " << e.GetErrorMessage() << '\n';
        return kExportFailed;
    } catch (const std::exception& e) {
        err << "vexlume: The room could not be written: " << e.what() << '\n';
        return kExportFailed;
    }
    const std::string gameFolder =
        !info.m_strGameDir.empty() ? info.m_strGameDir : Settings::GameFolder().toStdString();
    bool nativeCode = false;
    try {
        nativeCode = vexlume::LinkGameLibraries(program, home);
    } catch (const std::exception&) {
        // Without them the game takes its own code from the game folder.
    }
    std::vector<std::string> args = vexlume::TestGameArguments(
        home, gameFolder, vexlume::FieldOfViewAcross(camera.m_fFov, 4.0 / 3.0), nativeCode);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    err.flush();
    ::execv(program.c_str(), argv.data());
    err << "vexlume: The game program " << program
        << " could not be started: " << std::strerror(errno) << ".\n";
    return kExportFailed;
}
