/*
 * Records what a scene sends to its sink so tests can read it back from public fields: the clear
 * colour, the perspective, each batch of vertices with its last colour, and each sprite. Every
 * vertex and sprite corner is shifted by the translation in force when it arrives, so tests
 * compare eye-space positions.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/preview/scene.h"

namespace vexlume::test {

// Keeps what the scene sends, with every vertex moved into eye space by the
// translations in force.
class RecordingSink final : public SceneSink {
public:
    struct Point {
        float x, y, z;
    };
    struct Batch {
        Primitive primitive;
        float r = 0, g = 0, b = 0, a = 1;
        std::vector<Point> vertices;
    };

    void Clear(float r, float g, float b, float a) override {
        clear = {r, g, b, a};
        ++clears;
    }
    void Perspective(double f, double a, double n, double fa) override {
        fovY = f;
        aspect = a;
        zNear = n;
        zFar = fa;
    }
    // Offsets add up, so two pushes before a pop translate by their sum.
    void PushTranslate(float x, float y, float z) override {
        tx += x;
        ty += y;
        tz += z;
        ++depth;
    }
    // Resets the offset to zero rather than to the one before the last push; depth lets a test
    // check that every push was popped.
    void Pop() override {
        tx = ty = tz = 0;
        --depth;
    }
    void Begin(Primitive primitive) override {
        // A batch starts black and opaque until a Color call changes it.
        batches.push_back(Batch{primitive, 0, 0, 0, 1, {}});
    }
    void Color3(float r, float g, float b) override { Color4(r, g, b, 1.0f); }
    // Needs a Begin first: colours and vertices go to the last batch.
    void Color4(float r, float g, float b, float a) override {
        batches.back().r = r;
        batches.back().g = g;
        batches.back().b = b;
        batches.back().a = a;
    }
    void Vertex(float x, float y, float z) override {
        batches.back().vertices.push_back({x + tx, y + ty, z + tz});
    }
    void End() override {}
    void BeginSprites(const vexlume::GameBlend& b, const std::string& texture) override {
        spriteTextures.push_back(texture);
        blend = b;
        ++spriteRuns;
        inSprites = true;
    }
    // Keeps the corners in eye space, as the vertices.
    void DrawSprite(const vexlume::Sprite& sprite) override {
        // A sprite outside BeginSprites and EndSprites fails the test.
        EXPECT_TRUE(inSprites);
        vexlume::Sprite eye = sprite;
        for (Vector3& c : eye.corners) c = Vector3(c.x + tx, c.y + ty, c.z + tz);
        sprites.push_back(eye);
    }
    void EndSprites() override { inSprites = false; }

    struct {
        float r, g, b, a;
    } clear{};
    int clears = 0;
    double fovY = 0, aspect = 0, zNear = 0, zFar = 0;
    float tx = 0, ty = 0, tz = 0;
    int depth = 0;
    std::vector<Batch> batches;
    // Only the last run's blend is kept.
    vexlume::GameBlend blend;
    int spriteRuns = 0;
    std::vector<std::string> spriteTextures;  // of each run of sprites
    bool inSprites = false;
    std::vector<vexlume::Sprite> sprites;
};

}  // namespace vexlume::test
