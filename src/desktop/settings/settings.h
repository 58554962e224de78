#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// The settings the editor keeps between runs, in Qt's settings store
// (~/.config/Tandrel/Vexlume.conf), each under a name of its own. The
// recent-file list keeps its own group.
class Settings {
public:
    // Each kind of file dialog starts where it was last used, kept under a
    // key of its own: the effects' here, each export's in its row
    // (desktop/export/export_dialogs.h).
    static constexpr const char* kEffectsFolder = "Folders/Effects";

    static QString LastFolder(const char* key);
    // Remembers the folder of a file just chosen in a dialog of that kind.
    static void RememberFolderOf(const char* key, const QString& filePath);

    // The game folder the Game View reads textures from, as chosen in the
    // Preferences (empty when none was chosen).
    static QString GameFolder();
    static void SetGameFolder(const QString& folder);
    // The game folders the textures are looked for in, first searched first:
    // the chosen one (and its base game's), or else the usual places of the
    // game installed (see core/gamefs/search_places.h).
    static std::vector<std::string> GameFoldersToSearch();
    static std::vector<std::string> GameFoldersToSearch(const QString& chosen);

    // The particles one map may spend (Preferences); the Game Check warns
    // above it. At least 1.
    static int ParticleBudget();
    static void SetParticleBudget(int particles);
    static constexpr int kDefaultParticleBudget = 500;

    // The players' texture reduction the Game View draws at (the engine's
    // r_picmip: 0 full, 1 reduced, 2 low).
    static int TextureDetail();
    static void SetTextureDetail(int picmip);

    // The Game Check window: open when the editor was last closed.
    static bool GameCheckOpen();
    static void SetGameCheckOpen(bool open);

    // The preview shows the Game View rather than the outline view.
    static bool GameView();
    static void SetGameView(bool gameView);

    // The template gallery opens at the start: at the first start, and
    // from then on while its "Show at start" box is ticked.
    static bool ShowTemplatesAtStart();
    static void SetShowTemplatesAtStart(bool show);

    // A ready effect opened once in the Game View with the Effect panel
    // open, as the gallery shows it; from then on the view stays as the
    // user leaves it.
    static bool TemplateViewShown();
    static void SetTemplateViewShown(bool shown);

    // The preview frames every effect that opens (Preferences); off, it
    // keeps its camera.
    static bool FrameOnOpen();
    static void SetFrameOnOpen(bool frame);

    // What the last rendering check that passed holds for (see
    // desktop/app/rendering_record.h); empty before any, and after one
    // failed.
    static QString RenderingCheck();
    static void SetRenderingCheck(const QString& record);

    static QByteArray WindowGeometry();
    static QByteArray WindowState();
    static bool StatusBarVisible();
    static void SetWindow(const QByteArray& geometry, const QByteArray& state, bool statusBar);
};
