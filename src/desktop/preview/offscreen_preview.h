#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/preview/camera.h"

class EffectDocument;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class PreviewPainter;
namespace vexlume {
class TextureCache;
}

// What a picture of the preview shows: its size, the camera, the Game View
// or the outline view, the game folders of the textures and the players'
// texture reduction.
struct PreviewSettings {
    int width = 800;
    int height = 600;
    OrbitCamera camera;
    bool gameView = true;
    std::vector<std::string> gameFolders;
    int picmip = 0;
    // Textures hold only the levels the frames drawn sample, read no larger
    // (see PreviewPainter::SetTextureLevelsByFrame): the same pixels.
    bool textureLevelsByFrame = true;
};

// Draws frames of the preview, as the window draws them, into pictures,
// through an OpenGL context and a framebuffer of its own, without a window:
// -render, File > Export > Picture and Animation. Needs a QGuiApplication;
// every frame is drawn on the thread that made it.
class OffscreenPreview {
public:
    explicit OffscreenPreview(PreviewSettings settings);
    ~OffscreenPreview();
    OffscreenPreview(const OffscreenPreview&) = delete;
    OffscreenPreview& operator=(const OffscreenPreview&) = delete;

    // Whether frames can be drawn; why not, when they cannot.
    bool Ok() const { return m_problem.empty(); }
    const std::string& Problem() const { return m_problem; }

    // The frame at clock time `time`, 24-bit colour, its top row first. A
    // picture waits for its texture, unlike a frame of the window.
    QImage Render(const EffectDocument& doc, float time);
    // What the last frame could not show, as the status bar says it.
    QString TextureProblem() const;
    // The camera of the frames from now on (a gallery draws several
    // effects, each framed, through one context).
    void SetCamera(const OrbitCamera& camera) { m_settings.camera = camera; }

private:
    PreviewSettings m_settings;
    std::string m_problem;
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_target;
    std::unique_ptr<vexlume::TextureCache> m_textures;
    std::unique_ptr<PreviewPainter> m_painter;
};
