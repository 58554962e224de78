/*
 * Starts the game on a test room made from the effect. Static helpers read and store the chosen
 * game program in the user's native settings store, search PATH for a program, and name the room's
 * cache folder. OnTestInGame runs in a fixed order: resolve the program, write the room, close the
 * previous test's game, link the game libraries, build the arguments, then start the process.
 * Process signals report failures in stop boxes and success through the status reporter. The
 * handlers check that their process is still m_game, so a replaced game stays silent.
 */
#include "desktop/gameroom/test_in_game_command.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>
#include <cstdlib>
#include <new>

#include "core/document/particle_doc.h"
#include "core/gameroom/test_in_game.h"
#include "core/io/file_exception.h"
#include "core/preview/camera.h"
#include "desktop/platform/file_names.h"
#include "desktop/platform/ui_services.h"
#include "desktop/settings/settings.h"

namespace {

// Each call builds a fresh store handle over the same native, per-user settings, so the value
// written in SetChosenProgram is the one ChosenProgram reads back.
QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tandrel", "Vexlume");
}

}  // namespace

QString TestInGameCommand::ChosenProgram() { return Store().value("Game/Program").toString(); }

void TestInGameCommand::SetChosenProgram(const QString& program) {
    Store().setValue("Game/Program", program);
}

std::string TestInGameCommand::FoundProgram() {
    return vexlume::FindGameProgram(vexlume::ProgramFolders(std::getenv("PATH")));
}

QString TestInGameCommand::RoomFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           "/vexlume/test-in-game";
}

// Disconnecting stops handlers that capture this from running after the command is gone. Without a
// parent, the window's deletion no longer destroys the QProcess, whose destructor would kill the
// game.
TestInGameCommand::~TestInGameCommand() {
    // The game goes on by itself once the editor ends.
    if (m_game != nullptr) {
        m_game->disconnect();
        m_game->setParent(nullptr);
        m_game = nullptr;
    }
}

void TestInGameCommand::OnTestInGame(const OrbitCamera& camera, double aspect) {
    auto stop = [this](const QString& text) {
        UiServices::Instance().Message(m_window, text, UiServices::Icon::Stop);
    };
    QString program = ChosenProgram();
    // Order of choice: the Preferences entry, then the finder a test handed in, then the default
    // PATH search. An empty result from all three ends the test here.
    if (program.isEmpty()) program = FromPath(m_find ? m_find() : FoundProgram());
    if (program.isEmpty()) {
        stop(
            "No game program was found to test the effect in: install ioquake3 or OpenArena, "
            "or choose the game program in Edit > Preferences.");
        return;
    }
    const double centre[3] = {camera.centre[0], camera.centre[1], camera.centre[2]};
    // The eye is placed from yaw, pitch, distance and centre; the field of view goes into the
    // game's arguments further down.
    const vexlume::RoomView view =
        vexlume::ViewOfPreviewCamera(camera.yaw, camera.pitch, camera.distance, centre);
    const QString home = RoomFolder();
    std::string problem;
    // The room is written before the previous game is touched, so a failed write leaves a running
    // game alone. A false return carries its reason in problem; thrown errors become their own
    // messages.
    try {
        if (!vexlume::WriteTestRoom(m_doc.GetEffect(), view, ToPath(home),
                                    Settings::GameFoldersToSearch(), problem)) {
            stop(QString::fromStdString(problem) +
                 "\n\nThe game would show the particles without it: choose the game folder "
                 "that has it in Edit > Preferences.");
            return;
        }
    } catch (const FileException& e) {
        // The error text is decoded as a local file name.
        stop(QFile::decodeName(QByteArray::fromStdString(e.GetErrorMessage())));
        return;
    } catch (const std::exception& e) {
        stop(QString("The room could not be written: %1").arg(e.what()));
        return;
    }

    // One test at a time: the last one's game is closed first.
    if (m_game != nullptr) {
        m_game->disconnect();
        if (m_game->state() != QProcess::NotRunning) {
            m_game->terminate();
            if (!m_game->waitForFinished(3000)) m_game->kill();
            m_game->waitForFinished(1000);
        }
        m_game->deleteLater();
        m_game = nullptr;
    }
    const std::string gameFolder = ToPath(Settings::GameFolder());
    QStringList args;
    bool nativeCode = false;
    try {
        // Reports whether native code was linked into the room; a throw is treated like false.
        nativeCode = vexlume::LinkGameLibraries(ToPath(program), ToPath(home));
    } catch (const std::exception&) {
        // Without them the game takes its own code from the game folder.
    }
    for (const std::string& arg : vexlume::TestGameArguments(
             ToPath(home), gameFolder, vexlume::FieldOfViewAcross(camera.fov, aspect), nativeCode))
        args << FromPath(arg);
    m_game = new QProcess(m_window);
    // The game's output goes to the editor's own standard output, where the finished handler's
    // message points.
    m_game->setProcessChannelMode(QProcess::ForwardedChannels);
    // A copy captured by the handlers, so each can compare it with whatever m_game has become.
    QProcess* game = m_game;
    QObject::connect(
        game, &QProcess::errorOccurred, m_window,
        [this, game, program, stop](QProcess::ProcessError error) {
            // Only a failed start is reported here; crashes and error exits arrive through
            // finished.
            if (error != QProcess::FailedToStart || game != m_game) return;
            stop("The game program " + program + " could not be started: " + game->errorString());
        });
    // A game that stops with an error (the engine's fatal errors end it
    // with status 1: a game folder it cannot use, a map it refuses) would
    // otherwise leave only "Started" behind. A game closed for the next
    // test is disconnected first and says nothing.
    QObject::connect(
        game, &QProcess::finished, m_window,
        [this, game, program, stop](int exitCode, QProcess::ExitStatus status) {
            if (game != m_game) return;
            // Example: a normal exit with code 1 gives "... ended with status 1: its own messages
            // ..."; a normal exit with code 0 says nothing.
            if (status == QProcess::NormalExit && exitCode == 0) return;
            stop("The game program " + program +
                 (status == QProcess::CrashExit ? QString(" crashed")
                                                : QString(" ended with status %1").arg(exitCode)) +
                 ": its own messages, on the editor's standard output, say why.");
        });
    // Said once the program runs: one that fails to start says so instead.
    QObject::connect(game, &QProcess::started, m_window, [this, game, program, home] {
        // Nothing is reported when no status reporter was set.
        if (game != m_game || !m_statusReporter) return;
        m_statusReporter("Started " + program + " on the effect's room (" + home +
                         "): the player stands at the preview's eye.");
    });
    m_game->start(program, args);
}
