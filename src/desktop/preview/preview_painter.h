#pragma once

#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/gamefs/texture_lookup.h"
#include "core/raster/outline_raster.h"
#include "desktop/preview/gl_scene_sink.h"

#include "core/preview/scene.h"

class OrbitCamera;

// Draws frames of the preview in the current GL context: the outline view
// or the Game View, with the effect's texture from the game folder. The
// window and the command line's -render share it, so both give the same
// pixels. The textures of the context are its own: call ReleaseGL with the
// context current before it goes.
class PreviewPainter {
public:
    explicit PreviewPainter(vexlume::TextureCache& cache) : m_cache(cache) {}
    PreviewPainter(const PreviewPainter&) = delete;
    PreviewPainter& operator=(const PreviewPainter&) = delete;

    // The state every frame starts from; once per context.
    static void InitializeGL();
    // The effect at the clock's time.
    void Paint(const OrbitCamera& camera, int cx, int cy, const vexlume::Effect& effect,
               float time);
    // The layers' particles or parameters changed: their shaders as the
    // game reads them are made again.
    void EffectChanged(std::size_t layer = GameParticleCache::kEveryLayer) {
        m_gameParticles.Invalidate(layer);
    }
    void ReleaseGL();

    void SetGameView(bool gameView) { m_gameView = gameView; }
    bool GameView() const { return m_gameView; }
    // The textures of new game folders, or of the same ones again, are
    // uploaded anew at the next frame.
    void SetGameFolders(std::vector<std::string> folders) {
        m_gameFolders = std::move(folders);
        m_reload = true;
    }
    const std::vector<std::string>& GameFolders() const { return m_gameFolders; }
    // The players' texture reduction (the engine's r_picmip): the texture is
    // uploaded anew, reduced as the engine reduces it.
    void SetPicmip(int picmip) {
        if (picmip == m_picmip) return;
        m_picmip = picmip;
        m_reload = true;
    }
    int Picmip() const { return m_picmip; }
    // Textures hold only the levels of the engine's chain that the frames
    // drawn sample (their pictures read no larger than those): for pictures
    // drawn without a window, whose frames are known as they are drawn. A
    // frame that samples finer levels has its texture read again for them.
    // The pixels drawn are the same.
    void SetTextureLevelsByFrame(bool byFrame) {
        if (byFrame == m_levelsByFrame) return;
        m_levelsByFrame = byFrame;
        m_reload = true;
    }

    // What the last Game View frame could not show ("Missing texture ...":
    // the frame then showed what the game shows instead), the first layer's
    // with such a texture; empty when it showed everything.
    const QString& TextureProblem() const { return m_problem; }
    // The layer that problem is of; -1 without one.
    int TextureProblemLayer() const { return m_problemLayer; }
    // Whether the game refuses that texture's file (it then stops loading
    // the map) rather than not finding it.
    bool TextureRefused() const { return m_refused; }
    // Whether a file the last frame's textures came from changed on disk
    // since it was read (a stat of each file; never reads them).
    bool TextureSourceChanged() const;
    // Whether the last frame left particles out because their texture was
    // still being read.
    bool TexturePending() const { return m_pending; }

    GLSceneSink& Sink() { return m_sink; }

private:
    // The texture of a path of the effect, looked up or uploaded once (again
    // when a frame samples it finer, its texture coordinates moving
    // `finestStep` from pixel to pixel); null while it is still being read.
    struct Uploaded;
    const Uploaded* TextureFor(const std::string& texture, double finestStep);
    // A tinted copy's texture by its Game View name (core/colour), made of
    // the whole picture as the export makes its file; null while the
    // picture is still being read.
    const Uploaded* TintedFor(const std::string& key);
    unsigned DefaultImage();

    vexlume::TextureCache& m_cache;
    GLSceneSink m_sink;  // kept from frame to frame: its arrays are reused
    // The outline view's particles, drawn on the processor over m_sink's grid.
    vexlume::OutlineRaster m_outline{m_sink};
    // Works out the particles of the outline view's large layers on a
    // second core while they are drawn.
    vexlume::OutlineHelper m_outlineHelper;
    bool m_gameView = false;
    std::vector<std::string> m_gameFolders;
    int m_picmip = 0;
    bool m_levelsByFrame = false;
    int m_maxTextureSize = 0;  // the card's, once asked
    QString m_problem;
    int m_problemLayer = -1;
    bool m_refused = false;
    bool m_pending = false;
    bool m_reload = false;
    unsigned m_defaultImage = 0;  // the engine's picture for what it cannot show
    // What a path of the effect showed: the texture (0 when it was not
    // found) and the lookup's account, without its pixels.
    struct Uploaded {
        vexlume::TextureLookup lookup;
        unsigned texture = 0;
    };

    std::map<std::string, Uploaded> m_textures;    // per path, of the game folders in use
    std::map<std::string, unsigned> m_byIdentity;  // one texture per file and levels kept
    std::vector<const Uploaded*> m_frameTextures;  // the last frame's, by layer
    GameParticleCache m_gameParticles;
};
