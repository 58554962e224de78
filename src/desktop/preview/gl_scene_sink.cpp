#include "desktop/preview/gl_scene_sink.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <vector>

void GLSceneSink::Clear(float r, float g, float b, float a) {
    DrawStrips();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    // The depth is cleared only before the frame's first opaque sprites
    // (BeginSprites): until then nothing tests or writes it, and a frame
    // without them (every frame of the outline view) leaves it alone.
    m_depthWritten = false;
}

void GLSceneSink::Perspective(double fovY, double aspect, double zNear, double zFar) {
    DrawStrips();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fovY, aspect, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
}

void GLSceneSink::PushTranslate(float x, float y, float z) {
    DrawStrips();
    glPushMatrix();
    glTranslatef(x, y, z);
}

void GLSceneSink::Pop() {
    DrawStrips();
    glPopMatrix();
}

void GLSceneSink::Begin(Primitive primitive) {
    if (primitive == Primitive::LineStrip) {
        m_inStrip = true;
        m_firsts.push_back(static_cast<int>(m_vertices.size() / 3));
        return;
    }
    DrawStrips();
    glBegin(GL_LINES);
}

void GLSceneSink::Color3(float r, float g, float b) { Color4(r, g, b, 1.0f); }

void GLSceneSink::Color4(float r, float g, float b, float a) {
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
    if (!m_inStrip) glColor4f(r, g, b, a);
}

void GLSceneSink::Vertex(float x, float y, float z) {
    if (!m_inStrip) {
        glVertex3f(x, y, z);
        return;
    }
    m_vertices.insert(m_vertices.end(), {x, y, z});
    m_colours.insert(m_colours.end(), m_colour, m_colour + 4);
}

void GLSceneSink::End() {
    if (!m_inStrip) {
        glEnd();
        return;
    }
    m_inStrip = false;
    const int start = m_firsts.back();
    int count = static_cast<int>(m_vertices.size() / 3) - start;
    const std::size_t first = static_cast<std::size_t>(start) * 3;
    const std::size_t last = m_vertices.size() - 3;
    const bool loop = m_loops && count > 2 && m_vertices[last] == m_vertices[first] &&
                      m_vertices[last + 1] == m_vertices[first + 1] &&
                      m_vertices[last + 2] == m_vertices[first + 2];
    // One call draws one kind: the strips gathered before one of the other
    // kind are drawn first, this one kept.
    if (!m_counts.empty() && loop != m_gatheredLoops) {
        std::vector<float> vertices(m_vertices.begin() + static_cast<long>(first),
                                    m_vertices.end());
        std::vector<float> colours(m_colours.begin() + static_cast<long>(start) * 4,
                                   m_colours.end());
        m_vertices.resize(first);
        m_colours.resize(static_cast<std::size_t>(start) * 4);
        m_firsts.pop_back();
        DrawStrips();
        m_vertices = std::move(vertices);
        m_colours = std::move(colours);
        m_firsts.push_back(0);
    }
    m_gatheredLoops = loop;
    if (loop) {
        // The last vertex repeats the first: a loop closes by itself.
        m_vertices.resize(m_vertices.size() - 3);
        m_colours.resize(m_colours.size() - 4);
        --count;
    }
    m_counts.push_back(count);
}

void GLSceneSink::DrawStrips() {
    if (m_counts.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_vertices.data());
    glColorPointer(4, GL_FLOAT, 0, m_colours.data());
    glMultiDrawArrays(m_gatheredLoops ? GL_LINE_LOOP : GL_LINE_STRIP, m_firsts.data(),
                      m_counts.data(), static_cast<GLsizei>(m_counts.size()));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The current colour is the last one given, as after the strips' own
    // begin and end.
    glColor4fv(m_colour);
    m_vertices.clear();
    m_colours.clear();
    m_firsts.clear();
    m_counts.clear();
    m_gatheredLoops = true;
}

unsigned GLBlendFactor(vexlume::BlendFactor factor) {
    using vexlume::BlendFactor;
    switch (factor) {
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

void GLSceneSink::BeginSprites(const vexlume::GameBlend& blend, const std::string& texture) {
    DrawStrips();
    const unsigned spriteTexture = m_resolver ? m_resolver(texture) : 0;
    m_inSprites = spriteTexture != 0;
    if (!m_inSprites) return;
    if (blend.blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GLBlendFactor(blend.source), GLBlendFactor(blend.destination));
    } else {
        glDisable(GL_BLEND);
    }
    // The engine's depth test: a square at the depth of one already drawn
    // still shows; only an opaque stage writes its depth. Before any did in
    // this frame, every square passes it: blended squares are then drawn
    // without it, the same pixels for less work.
    const bool opaque = vexlume::DrawnOpaque(blend);
    if (opaque && !m_depthWritten) {
        // The squares of opaque blends are hidden by, and hide, only what
        // this frame drew.
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (opaque || m_depthWritten) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(opaque ? GL_TRUE : GL_FALSE);
    }
    m_depthWritten = m_depthWritten || opaque;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void GLSceneSink::DrawSprite(const vexlume::Sprite& sprite) {
    if (!m_inSprites) return;
    for (int k = 0; k < 4; ++k) {
        const Vector3& c = sprite.corners[k];
        m_spriteVertices.insert(m_spriteVertices.end(), {c.x, c.y, c.z});
        m_spriteTexCoords.insert(m_spriteTexCoords.end(), {sprite.s[k], sprite.t[k]});
        m_spriteColours.insert(m_spriteColours.end(),
                               {sprite.grey, sprite.grey, sprite.grey, sprite.alpha});
    }
}

void GLSceneSink::EndSprites() {
    if (!m_inSprites) return;
    m_inSprites = false;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_spriteVertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, m_spriteTexCoords.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_spriteColours.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_spriteVertices.size() / 3));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    m_spriteVertices.clear();
    m_spriteTexCoords.clear();
    m_spriteColours.clear();
    // Back to the state the outline drawing works in: no depth test, and
    // depth writes on for the next frame's clearing.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    SetOutlineBlend();
    glColor4fv(m_colour);
}

void GLSceneSink::SetOutlineBlend() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
