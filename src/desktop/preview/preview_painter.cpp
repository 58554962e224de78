#include "desktop/preview/preview_painter.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <array>

#include "core/model/particle_doc.h"
#include "core/preview/scene.h"

namespace {

// A texture as the game keeps one by default: mipmapped, the nearest
// mipmap level filtered linearly, clamped at its edges for "clampmap".
// Rows go top first, so texture coordinate t = 0 is the image's top.
unsigned Upload(int width, int height, const unsigned char* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Like the game, sizes that are not powers of two are scaled to them.
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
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
    if (!m_gameView) {
        m_problem.clear();
        m_pending = false;
        m_current = nullptr;  // its problem is told again when the Game View comes back
        DrawScene(camera, cx, cy, doc, m_sink);
        m_sink.Finish();
        return;
    }
    if (m_reload) {
        ReleaseGL();
        m_reload = false;
    }
    m_sink.SetSpriteTexture(TextureFor(doc.m_strTexture));
    DrawGameScene(camera, cx, cy, doc, m_sink);
    m_sink.Finish();
}

unsigned PreviewPainter::TextureFor(const std::string& texture) {
    // Most frames show the texture of the frame before: nothing to look up.
    if (m_current == nullptr || texture != m_currentTexture) {
        auto it = m_textures.find(texture);
        if (it == m_textures.end()) {
            std::shared_ptr<const TextureLookup> lookup =
                m_cache.Get(m_gameFolder, QString::fromStdString(texture));
            m_pending = lookup == nullptr;
            if (m_pending) {
                m_problem.clear();
                m_current = nullptr;
                return 0;
            }
            Uploaded uploaded{lookup, 0};
            if (lookup->found)
                uploaded.texture = Upload(lookup->image.width(), lookup->image.height(),
                                          lookup->image.constBits());
            it = m_textures.emplace(texture, std::move(uploaded)).first;
        }
        m_pending = false;
        m_current = &it->second;
        m_currentTexture = texture;
        const TextureLookup& lookup = *m_current->lookup;
        m_problem = lookup.found ? QString()
                                 : "Missing texture " + QString::fromStdString(texture) + ": " +
                                       lookup.problem;
    }
    if (m_current->lookup->found) return m_current->texture;
    if (m_placeholder == 0) {
        // Magenta and black squares, as no texture of a map looks.
        std::array<unsigned char, 64 * 64 * 4> pixels{};
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool lit = ((x / 16) + (y / 16)) % 2 == 0;
                unsigned char* p = pixels.data() + (y * 64 + x) * 4;
                p[0] = lit ? 255 : 0;
                p[1] = 0;
                p[2] = lit ? 255 : 0;
                p[3] = 255;
            }
        }
        m_placeholder = Upload(64, 64, pixels.data());
    }
    return m_placeholder;
}

void PreviewPainter::ReleaseGL() {
    for (auto& [key, uploaded] : m_textures)
        if (uploaded.texture != 0) glDeleteTextures(1, &uploaded.texture);
    m_textures.clear();
    m_current = nullptr;
    if (m_placeholder != 0) glDeleteTextures(1, &m_placeholder);
    m_placeholder = 0;
}
