// Drawing a frame allocates nothing: every new and delete of this program is
// counted while one frame of a thousand particles is drawn. The Game View
// makes its copy of the particles' shaders once, at its first frame after a
// generation; the frames after it allocate nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/document/particle_doc.h"
#include "core/preview/camera.h"
#include "core/preview/counting_sink.h"
#include "core/preview/scene.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Both views, with a blend the game spells out in two words; the Game View
// keeps its copy in a cache that outlives the frames.
TEST(DrawScene, NeitherViewAllocatesPerFrame) {
    EffectDocument doc;
    doc.DeleteContents();
    {
        vexlume::Emitter emitter = doc.Params();
        emitter.particleCount = 1000;
        emitter.blend = "GL_SRC_ALPHA GL_ONE";
        doc.SetParams(emitter);
    }
    doc.GenerateParticles();
    const vexlume::Effect& effect = doc.GetEffect();
    OrbitCamera camera;
    GameParticleCache cache;
    const struct {
        const char* view;
        bool game;
        long vertices;  // the grid's 68 and each particle's
    } views[] = {{"outline", false, 68 + 5 * 1000}, {"game", true, 68 + 4 * 1000}};
    for (const auto& v : views) {
        auto draw = [&](SceneSink& sink) {
            if (v.game)
                DrawGameScene(camera, 800, 600, effect, cache, 0.0f, sink);
            else
                DrawScene(camera, 800, 600, effect, 0.0f, sink);
        };
        vexlume::test::CountingSink warmUp;
        draw(warmUp);
        vexlume::test::CountingSink sink;
        const long before = g_allocations.load();
        draw(sink);
        EXPECT_EQ(g_allocations.load(), before) << v.view;
        EXPECT_EQ(sink.vertices, v.vertices) << v.view;
    }
}

}  // namespace
