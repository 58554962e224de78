#include "desktop/preview/preview_painter.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>

#include "core/colour/layer_colour.h"
#include "core/engine/texture_levels.h"
#include "core/flipbook/flipbook.h"
#include "core/machine/vector_state.h"
#include "core/preview/scene.h"
#include "core/preview/texture_detail.h"
#include "core/raster/outline_raster.h"

namespace {

// The graphics card's largest texture, which the engine's chain fits
// every texture into.
int MaxTextureSize() {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return maxSize > 0 ? maxSize : 2048;
}

// A texture as the game keeps one: every level the engine makes of the
// picture (see core/engine/texture_levels.h; without those `options` leave
// out as never sampled), read as the engine's default texture mode reads
// them, clamped at its edges for "clampmap" (or repeated, for the engine's default
// picture). Rows go top first, so texture coordinate t = 0 is the image's
// top. `image` is the picture of `width` by `height`, halved `halved` times
// as it was read. Returns 0, with the engine's reason, for a picture it
// refuses.
unsigned Upload(const vexlume::RgbaImage& image, int width, int height, int halved,
                const vexlume::TextureUploadOptions& options, bool clamp, QString& problem) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::string refused;
    // The driver is told first how many levels come: told nothing, Mesa
    // makes room for the first level alone, then at the second makes room
    // for all of them and copies the first one over, holding the largest
    // level twice (a 16384 by 16384 picture took a gigabyte more).
    int levelWidth = 0;
    int levelHeight = 0;
    if (vexlume::EngineTextureSize(width, height, options, levelWidth, levelHeight, refused)) {
        int last = 0;
        while ((levelWidth >> last) > 1 || (levelHeight >> last) > 1) ++last;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                        std::max(last - options.skipLevels, 0));
    }
    const bool ok = vexlume::EngineTextureLevelsOfReduced(
        image, width, height, halved, options,
        [](int level, int w, int h, const std::uint8_t* pixels) {
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels);
        },
        refused);
    constexpr vexlume::TextureFiltering kFiltering = vexlume::kEngineTextureFiltering;
    const GLint within = kFiltering.linearInLevel ? GL_LINEAR : GL_NEAREST;
    GLint minify = kFiltering.linearInLevel ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (kFiltering.mixTwoLevels)
        minify = kFiltering.linearInLevel ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, within);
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

void PreviewPainter::Paint(const OrbitCamera& camera, int cx, int cy, const vexlume::Effect& effect,
                           float time) {
    // The toolkit's events came first on this thread; the renderer's own
    // code and ours run at full speed only with these registers cleared.
    vexlume::ClearUpperVectorState();
    if (!m_gameView) {
        m_problem.clear();
        m_problemLayer = -1;
        m_refused = false;
        m_pending = false;
        m_frameTextures.clear();  // their problems are told again when the Game View comes back
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        m_outline.StartFrame(viewport[0], viewport[1], viewport[2], viewport[3]);
        DrawScene(camera, cx, cy, effect, time, m_outline, &m_outlineHelper);
        m_sink.Finish();
        // The particles' diamonds, drawn by the layer, over the grid.
        const vexlume::OutlineRaster::Picture picture = m_outline.Finish();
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
    // Each visible layer's texture: what the frame can draw, and the first
    // problem to tell.
    m_problem.clear();
    m_problemLayer = -1;
    m_refused = false;
    m_pending = false;
    m_frameTextures.clear();
    if (m_maxTextureSize == 0) m_maxTextureSize = MaxTextureSize();
    // How fine each texture is sampled in this frame, when textures hold
    // only the levels their frames sample.
    vexlume::TextureDetailSink detail(cy);
    if (m_levelsByFrame) DrawGameScene(camera, cx, cy, effect, m_gameParticles, time, detail);
    for (const vexlume::Layer& layer : effect.layers) {
        if (layer.hidden) continue;
        // A flipbook's first frame stands for its texture.
        const std::string path = vexlume::FirstFrame(layer.emitter);
        const Uploaded* uploaded =
            TextureFor(path, m_levelsByFrame ? detail.FinestStep(path) : 0.0);
        m_frameTextures.push_back(uploaded);
        // A coloured layer's tinted copies are read alongside.
        for (const std::string& key : vexlume::StageTextures(layer.emitter))
            if (TintedFor(key) == nullptr) m_pending = true;
        if (uploaded == nullptr) {
            m_pending = true;
            continue;
        }
        if (uploaded->lookup.found || !m_problem.isEmpty()) continue;
        m_problem = QString::fromStdString(
            vexlume::MissingTextureText(layer.emitter.texture, uploaded->lookup.problem));
        m_problemLayer = static_cast<int>(&layer - effect.layers.data());
        if (effect.layers.size() > 1)
            m_problem = "Layer \"" + QString::fromStdString(layer.name) + "\": " + m_problem;
        m_refused = uploaded->lookup.refusedByGame;
    }
    m_sink.SetTextureResolver([this](const std::string& texture) -> unsigned {
        if (texture.empty()) return DefaultImage();
        auto it = m_textures.find(texture);
        return it != m_textures.end() && it->second.lookup.found ? it->second.texture : 0;
    });
    DrawGameScene(camera, cx, cy, effect, m_gameParticles, time, m_sink,
                  [this](const std::string& texture) {
                      auto it = m_textures.find(texture);
                      if (it == m_textures.end()) return TextureState::Pending;
                      return it->second.lookup.found ? TextureState::Ready : TextureState::Missing;
                  });
    m_sink.Finish();
}

bool PreviewPainter::TextureSourceChanged() const {
    for (const Uploaded* uploaded : m_frameTextures)
        if (uploaded != nullptr && !uploaded->lookup.source.empty() &&
            vexlume::FileStamp(uploaded->lookup.source) != uploaded->lookup.sourceStamp)
            return true;
    return false;
}

const PreviewPainter::Uploaded* PreviewPainter::TextureFor(const std::string& texture,
                                                           double finestStep) {
    vexlume::TextureUploadOptions options;
    options.picmip = m_picmip;
    options.maxTextureSize = m_maxTextureSize;
    auto it = m_textures.find(texture);
    if (it != m_textures.end()) {
        // A frame that samples finer levels than those held has the picture
        // read again for them.
        const vexlume::TextureLookup& held = it->second.lookup;
        int levelWidth = 0;
        int levelHeight = 0;
        std::string unused;
        if (!m_levelsByFrame || !held.found ||
            !vexlume::EngineTextureSize(held.width, held.height, options, levelWidth, levelHeight,
                                        unused) ||
            vexlume::LevelsNeverSampled(finestStep, levelWidth, levelHeight) >=
                held.upload.skipLevels)
            return &it->second;
        m_textures.erase(it);
    }
    vexlume::TextureReading reading;
    reading.reduce = true;
    reading.upload = options;
    reading.finestStep = finestStep;
    std::shared_ptr<const vexlume::TextureLookup> lookup =
        m_cache.Get(m_gameFolders, texture, reading);
    if (lookup == nullptr) return nullptr;  // still being read
    Uploaded uploaded{*lookup, 0};
    uploaded.lookup.pixels.reset();
    if (lookup->found) {
        // One texture for every spelling of a file, read alike.
        const std::string identity =
            lookup->identity + "\n" + std::to_string(lookup->upload.skipLevels);
        auto same = m_byIdentity.find(identity);
        if (same != m_byIdentity.end()) {
            uploaded.texture = same->second;
        } else {
            QString refused;
            uploaded.texture = Upload(*lookup->pixels, lookup->width, lookup->height,
                                      lookup->halved, lookup->upload, true, refused);
            if (uploaded.texture == 0) {
                uploaded.lookup.found = false;
                uploaded.lookup.refusedByGame = true;
                uploaded.lookup.problem = lookup->name + ": " + refused.toStdString() +
                                          " (the game stops loading the map here)";
            } else {
                m_byIdentity[identity] = uploaded.texture;
            }
        }
        // On the graphics card now: the decoded picture may go.
        lookup.reset();
        m_cache.LetPixelsGo(m_gameFolders, texture, reading);
    }
    return &m_textures.insert_or_assign(texture, std::move(uploaded)).first->second;
}

const PreviewPainter::Uploaded* PreviewPainter::TintedFor(const std::string& key) {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return &it->second;
    const std::optional<vexlume::TintedCopy> copy = vexlume::ParseTintKey(key);
    if (!copy) return nullptr;
    const vexlume::TextureReading whole;
    std::shared_ptr<const vexlume::TextureLookup> lookup =
        m_cache.Get(m_gameFolders, copy->source, whole);
    if (lookup == nullptr) return nullptr;  // still being read
    Uploaded uploaded{*lookup, 0};
    uploaded.lookup.pixels.reset();
    if (lookup->found && lookup->pixels != nullptr) {
        vexlume::RgbaImage tinted = *lookup->pixels;
        vexlume::TintPixels(tinted.pixels, copy->tint, copy->opaque);
        vexlume::TextureUploadOptions options;
        options.picmip = m_picmip;
        options.maxTextureSize = m_maxTextureSize > 0 ? m_maxTextureSize : MaxTextureSize();
        QString refused;
        // animMap's frames repeat at their edges; clampmap's copies do not.
        uploaded.texture =
            Upload(tinted, tinted.width, tinted.height, 0, options, !copy->repeat, refused);
        if (uploaded.texture == 0) {
            uploaded.lookup.found = false;
        } else {
            m_byIdentity["tinted\n" + key] = uploaded.texture;
        }
        // The picture stays read: a layer's other copy is made of it too.
    } else {
        uploaded.lookup.found = false;
    }
    return &m_textures.insert_or_assign(key, std::move(uploaded)).first->second;
}

unsigned PreviewPainter::DefaultImage() {
    // The engine makes its default picture with every level and without the
    // players' reduction, repeated across the face.
    if (m_defaultImage == 0) {
        QString unused;
        const vexlume::RgbaImage picture = vexlume::EngineDefaultImage();
        vexlume::TextureUploadOptions options;
        options.maxTextureSize = m_maxTextureSize > 0 ? m_maxTextureSize : MaxTextureSize();
        m_defaultImage = Upload(picture, picture.width, picture.height, 0, options, false, unused);
    }
    return m_defaultImage;
}

void PreviewPainter::ReleaseGL() {
    for (auto& [identity, texture] : m_byIdentity) glDeleteTextures(1, &texture);
    m_byIdentity.clear();
    m_textures.clear();
    m_frameTextures.clear();
    if (m_defaultImage != 0) glDeleteTextures(1, &m_defaultImage);
    m_defaultImage = 0;
    m_maxTextureSize = 0;
}
