/*
 * Draws preview frames into an offscreen framebuffer and reads them back as pictures. The
 * constructor makes the surface, the context, a framebuffer with depth, the texture cache and the
 * painter, in that order; a failure records a problem and leaves the later members null. Each
 * Render makes the context current, paints, reads the pixels back and lets the context go again.
 */
#include "desktop/preview/offscreen_preview.h"

#include <GL/gl.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include "core/document/particle_doc.h"
#include "core/gamefs/texture_lookup.h"
#include "desktop/preview/preview_painter.h"

OffscreenPreview::OffscreenPreview(PreviewSettings settings) : m_settings(std::move(settings)) {
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(QSurfaceFormat::defaultFormat());
    m_surface->create();
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(QSurfaceFormat::defaultFormat());
    // On either failure below, Ok() reports false, so Render returns an empty image and never
    // reaches the null framebuffer or painter.
    if (!m_context->create() || !m_context->makeCurrent(m_surface.get())) {
        m_problem = "no OpenGL context can be made";
        return;
    }
    // A depth buffer as the window's: opaque sprites hide those behind them.
    m_target = std::make_unique<QOpenGLFramebufferObject>(m_settings.width, m_settings.height,
                                                          QOpenGLFramebufferObject::Depth,
                                                          GL_TEXTURE_2D, GL_RGB8);
    if (!m_target->isValid()) {
        m_problem = "no picture of that size can be drawn";
        // Released while the context is still current, before it is let go.
        m_target.reset();
        m_context->doneCurrent();
        return;
    }
    m_textures = std::make_unique<vexlume::TextureCache>();
    m_painter = std::make_unique<PreviewPainter>(*m_textures);
    m_painter->SetGameView(m_settings.gameView);
    m_painter->SetGameFolders(m_settings.gameFolders);
    m_painter->SetPicmip(m_settings.picmip);
    m_painter->SetTextureLevelsByFrame(m_settings.textureLevelsByFrame);
    PreviewPainter::InitializeGL();
    m_context->doneCurrent();
}

OffscreenPreview::~OffscreenPreview() {
    // The painter's GL objects and the framebuffer are let go while this context is current; if it
    // cannot be made current, neither is touched here.
    if (m_context && m_context->makeCurrent(m_surface.get())) {
        if (m_painter) m_painter->ReleaseGL();
        m_target.reset();
        m_context->doneCurrent();
    }
}

QImage OffscreenPreview::Render(const EffectDocument& doc, float time) {
    if (!Ok() || !m_context->makeCurrent(m_surface.get())) return {};
    const int width = m_settings.width;
    const int height = m_settings.height;
    m_target->bind();
    glViewport(0, 0, width, height);
    m_painter->Paint(m_settings.camera, width, height, doc.GetEffect(), time);
    // The first paint may only start texture reads; after waiting for them, a second paint draws
    // the frame with its textures.
    if (m_painter->TexturePending()) {
        m_textures->WaitForReadings();
        m_painter->Paint(m_settings.camera, width, height, doc.GetEffect(), time);
    }
    glFinish();
    QImage image(width, height, QImage::Format_RGBA8888);
    // Rows are packed tight, width × 4 bytes each (3200 for 800 pixels), as the image's RGBA8888
    // rows are.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    m_target->release();
    m_context->doneCurrent();
    // GL's rows go bottom up; the window shows no alpha.
    return image.mirrored().convertToFormat(QImage::Format_RGB888);
}

// Empty when the constructor failed before the painter was made.
QString OffscreenPreview::TextureProblem() const {
    return m_painter ? m_painter->TextureProblem() : QString();
}
