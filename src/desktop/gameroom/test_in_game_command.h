#pragma once

#include <QString>
#include <functional>
#include <string>

class OrbitCamera;
class EffectDocument;
class QProcess;
class QWidget;

// Game > Test in Game (F5): the effect in a room of its own, written where
// the game loads it at once (see core/gameroom), and the game started on it
// with the player standing at the preview's eye, looking as it looks. A
// game still running from the last test is closed first. No game program,
// a texture the game folders lack, or a game that does not start is said
// in a stop box.
class TestInGameCommand {
public:
    TestInGameCommand(const EffectDocument& doc, QWidget* window) : m_doc(doc), m_window(window) {}
    ~TestInGameCommand();
    TestInGameCommand(const TestInGameCommand&) = delete;
    TestInGameCommand& operator=(const TestInGameCommand&) = delete;

    // `camera` is the preview's, `aspect` its width over its height.
    void OnTestInGame(const OrbitCamera& camera, double aspect);

    // How the game program is found when Preferences name none: by its
    // names in PATH and the game packages' places, unless a test hands in
    // its own search.
    void SetProgramFinder(std::function<std::string()> find) { m_find = std::move(find); }
    void SetStatusReporter(std::function<void(const QString&)> report) {
        m_statusReporter = std::move(report);
    }

    // The game program chosen in Edit > Preferences (group "Game", key
    // Program); empty: found by itself.
    static QString ChosenProgram();
    static void SetChosenProgram(const QString& program);
    // The program found by itself, as the default search finds it.
    static std::string FoundProgram();
    // The folder of our own the room is written into.
    static QString RoomFolder();

private:
    const EffectDocument& m_doc;
    QWidget* m_window;
    QProcess* m_game = nullptr;  // the last test's game, owned by the window
    std::function<std::string()> m_find;
    std::function<void(const QString&)> m_statusReporter;
};
