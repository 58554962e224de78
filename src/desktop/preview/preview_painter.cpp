#include "desktop/preview/preview_painter.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <array>

#include "core/gamemath/texture_levels.h"
#include "core/model/particle_doc.h"
#include "core/outline/outline_layer.h"
#include "core/platform/vector_state.h"
#include "core/preview/scene.h"

namespace {

// A texture as the game keeps one: every level the engine makes of the
// picture (see core/gamemath/texture_levels.h), the nearest level filtered
// linearly, clamped at its edges for "clampmap" (or repeated, for the
// engine's default picture). Rows go top first, so texture coordinate
// t = 0 is the image's top. Returns 0, with the engine's reason, for a
// picture it refuses.
unsigned Upload(const vexlume::RgbaImage& image, int picmip, bool clamp, QString& problem) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    vexlume::TextureUploadOptions options;
    options.picmip = picmip;
    options.maxTextureSize = maxSize > 0 ? maxSize : 2048;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::string refused;
    const bool ok = vexlume::EngineTextureLevels(
        image, options,
        [](int level, int width, int height, const std::uint8_t* pixels) {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels);
        },
        refused);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!ok) {
        glDeleteTextures(1, &texture);
        problem = QString::fromStdString(refused);
        return 0;
    }
    return texture;
}

}  // namespace

void PreviewPainter::InitializeGL() {
    // Dithering would make a pixel depend on where the picture is drawn: a
    // window and an offscreen picture would differ.
    glDisable(GL_DITHER);
    GLSceneSink::SetOutlineBlend();
}

void PreviewPainter::Paint(const CCamera& camera, int cx, int cy, const CParticleDoc& doc) {
    Paint(camera, cx, cy, doc, doc.m_fTime);
}

void PreviewPainter::Paint(const CCamera& camera, int cx, int cy, const CParticleDoc& doc,
                           float time) {
    // The toolkit's events came first on this thread; the renderer's own
    // code and ours run at full speed only with these registers cleared.
    vexlume::ClearUpperVectorState();
    if (!m_gameView) {
        m_problem.clear();
        m_pending = false;
        m_current = nullptr;  // its problem is told again when the Game View comes back
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        m_outline.StartFrame(viewport[0], viewport[1], viewport[2], viewport[3]);
        DrawScene(camera, cx, cy, doc, time, m_outline);
        m_sink.Finish();
        // The particles' diamonds, drawn by the layer, over the grid.
        const vexlume::OutlineLayer::Picture picture = m_outline.Finish();
        if (picture.width > 0) {
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.stride);
            glWindowPos2i(picture.x, picture.y);
            glDrawPixels(picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            GLSceneSink::SetOutlineBlend();
        }
        return;
    }
    if (m_reload) {
        ReleaseGL();
        m_reload = false;
    }
    const unsigned texture = TextureFor(doc.m_strTexture);
    if (m_current != nullptr && !m_current->lookup.found) {
        m_sink.SetSpriteTexture(DefaultImage());
        DrawGameSceneWithoutTexture(camera, cx, cy, doc, m_sink);
    } else {
        m_sink.SetSpriteTexture(texture);
        DrawGameScene(camera, cx, cy, doc, time, m_sink);
    }
    m_sink.Finish();
}

unsigned PreviewPainter::TextureFor(const std::string& texture) {
    // Most frames show the texture of the frame before: nothing to look up.
    if (m_current == nullptr || texture != m_currentTexture) {
        auto it = m_textures.find(texture);
        if (it == m_textures.end()) {
            const QString path = QString::fromStdString(texture);
            std::shared_ptr<const TextureLookup> lookup = m_cache.Get(m_gameFolders, path);
            m_pending = lookup == nullptr;
            if (m_pending) {
                m_problem.clear();
                m_current = nullptr;
                return 0;
            }
            Uploaded uploaded{*lookup, 0};
            uploaded.lookup.pixels.reset();
            if (lookup->found) {
                auto same = m_byIdentity.find(lookup->identity);
                if (same != m_byIdentity.end()) {
                    uploaded.texture = same->second;
                } else {
                    QString refused;
                    uploaded.texture = Upload(*lookup->pixels, m_picmip, true, refused);
                    if (uploaded.texture == 0) {
                        uploaded.lookup.found = false;
                        uploaded.lookup.refusedByGame = true;
                        uploaded.lookup.problem = lookup->name + ": " + refused +
                                                  " (the game stops loading the map here)";
                    } else {
                        m_byIdentity[lookup->identity] = uploaded.texture;
                    }
                }
                // On the graphics card now: the decoded picture may go.
                lookup.reset();
                m_cache.LetPixelsGo(m_gameFolders, path);
            }
            it = m_textures.emplace(texture, std::move(uploaded)).first;
        }
        m_pending = false;
        m_current = &it->second;
        m_currentTexture = texture;
        const TextureLookup& lookup = m_current->lookup;
        m_problem = lookup.found ? QString()
                                 : "Missing texture " + QString::fromStdString(texture) + ": " +
                                       lookup.problem;
    }
    return m_current->lookup.found ? m_current->texture : 0;
}

unsigned PreviewPainter::DefaultImage() {
    // The engine makes its default picture with every level and without the
    // players' reduction, repeated across the face.
    if (m_defaultImage == 0) {
        QString unused;
        m_defaultImage = Upload(vexlume::EngineDefaultImage(), 0, false, unused);
    }
    return m_defaultImage;
}

void PreviewPainter::ReleaseGL() {
    for (auto& [identity, texture] : m_byIdentity) glDeleteTextures(1, &texture);
    m_byIdentity.clear();
    m_textures.clear();
    m_current = nullptr;
    if (m_defaultImage != 0) glDeleteTextures(1, &m_defaultImage);
    m_defaultImage = 0;
}
