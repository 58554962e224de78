#pragma once

#include <QString>
#include <map>
#include <memory>
#include <string>

#include "desktop/preview/game_textures.h"
#include "desktop/preview/gl_scene_sink.h"

class CCamera;
class CParticleDoc;

// Draws frames of the preview in the current GL context: the outline view
// or the Game View, with the effect's texture from the game folder. The
// window and the command line's -render share it, so both give the same
// pixels. The textures of the context are its own: call ReleaseGL with the
// context current before it goes.
class PreviewPainter {
public:
    explicit PreviewPainter(TextureCache& cache) : m_cache(cache) {}
    PreviewPainter(const PreviewPainter&) = delete;
    PreviewPainter& operator=(const PreviewPainter&) = delete;

    // The state every frame starts from; once per context.
    static void InitializeGL();
    void Paint(const CCamera& camera, int cx, int cy, const CParticleDoc& doc);
    void ReleaseGL();

    void SetGameView(bool gameView) { m_gameView = gameView; }
    bool GameView() const { return m_gameView; }
    // The textures of a new folder, or of the same one again, are uploaded
    // anew at the next frame.
    void SetGameFolder(const QString& folder) {
        m_gameFolder = folder;
        m_reload = true;
    }
    const QString& GameFolder() const { return m_gameFolder; }

    // What the last Game View frame could not show, for the status bar
    // ("Missing texture ..."); empty when it showed everything.
    const QString& TextureProblem() const { return m_problem; }
    // Whether the last frame left the particles out because their texture
    // was still being read.
    bool TexturePending() const { return m_pending; }

    GLSceneSink& Sink() { return m_sink; }

private:
    unsigned TextureFor(const std::string& texture);

    TextureCache& m_cache;
    GLSceneSink m_sink;  // kept from frame to frame: its arrays are reused
    bool m_gameView = false;
    QString m_gameFolder;
    QString m_problem;
    bool m_pending = false;
    bool m_reload = false;
    unsigned m_placeholder = 0;
    struct Uploaded {
        std::shared_ptr<const TextureLookup> lookup;
        unsigned texture = 0;
    };
    std::map<std::string, Uploaded> m_textures;  // per path, of the game folder in use
    const Uploaded* m_current = nullptr;         // the last frame's texture
    std::string m_currentTexture;
};
