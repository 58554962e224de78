#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <map>
#include <string>
#include <utility>

#include "core/preview/scene.h"
#include "desktop/preview/gl_scene_sink.h"

namespace vexlume::test {

// The plainest way to hand a scene to the pipeline: a begin and an end for
// every strip, line pair and square, each vertex on its own. The reference
// for the preview's pixels, and the renderer's fill limit for its frames.
// Squares are drawn with the texture given (a name of the current context),
// or with the one given for their layer's texture name; with 0 they are not
// drawn, as GLSceneSink leaves them out.
class PlainGLSink final : public SceneSink {
public:
    explicit PlainGLSink(GLuint texture = 0) : m_texture(texture) {}
    explicit PlainGLSink(std::map<std::string, GLuint> textures) : m_byName(std::move(textures)) {}
    void Clear(float r, float g, float b, float a) override {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_depthWritten = false;
    }
    void Perspective(double fovY, double aspect, double zNear, double zFar) override {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(fovY, aspect, zNear, zFar);
        glMatrixMode(GL_MODELVIEW);
    }
    void PushTranslate(float x, float y, float z) override {
        glPushMatrix();
        glTranslatef(x, y, z);
    }
    void Pop() override { glPopMatrix(); }
    void Begin(Primitive primitive) override {
        glBegin(primitive == Primitive::Lines ? GL_LINES : GL_LINE_STRIP);
    }
    void Color3(float r, float g, float b) override { glColor3f(r, g, b); }
    void Color4(float r, float g, float b, float a) override { glColor4f(r, g, b, a); }
    void Vertex(float x, float y, float z) override { glVertex3f(x, y, z); }
    void End() override { glEnd(); }
    void BeginSprites(const GameBlend& blend, const std::string& texture) override {
        if (!m_byName.empty()) {
            const auto it = m_byName.find(texture);
            m_texture = it == m_byName.end() ? 0 : it->second;
        }
        if (m_texture == 0) return;
        glEnable(GL_BLEND);
        glBlendFunc(GLBlendFactor(blend.source), GLBlendFactor(blend.destination));
        // Depth tested as GLSceneSink does: once opaque squares wrote it.
        const bool opaque = DrawnOpaque(blend);
        if (opaque || m_depthWritten) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(opaque ? GL_TRUE : GL_FALSE);
        }
        m_depthWritten = m_depthWritten || opaque;
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_texture);
    }
    void DrawSprite(const Sprite& sprite) override {
        if (m_texture == 0) return;
        glColor4ub(sprite.grey, sprite.grey, sprite.grey, sprite.alpha);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2f(sprite.s[k], sprite.t[k]);
            glVertex3f(sprite.corners[k].x, sprite.corners[k].y, sprite.corners[k].z);
        }
        glEnd();
    }
    void EndSprites() override {
        if (m_texture == 0) return;
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }

private:
    GLuint m_texture = 0;
    std::map<std::string, GLuint> m_byName;
    bool m_depthWritten = false;
};

}  // namespace vexlume::test
