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

// Both views, with a blend the game spells out in two words.
TEST(DrawScene, NeitherViewAllocatesPerFrame) {
    CParticleDoc doc;
    doc.DeleteContents();
    doc.m_nParticles = 1000;
    doc.GenerateParticles();
    doc.m_strBlend = "GL_SRC_ALPHA GL_ONE";
    CCamera camera;
    const struct {
        const char* view;
        void (*draw)(const CCamera&, int, int, const CParticleDoc&, SceneSink&);
        long vertices;  // the grid's 68 and each particle's
    } views[] = {{"outline", DrawScene, 68 + 5 * 1000}, {"game", DrawGameScene, 68 + 4 * 1000}};
    for (const auto& v : views) {
        vexlume::test::CountingSink warmUp;
        v.draw(camera, 800, 600, doc, warmUp);
        vexlume::test::CountingSink sink;
        const long before = g_allocations.load();
        v.draw(camera, 800, 600, doc, sink);
        EXPECT_EQ(g_allocations.load(), before) << v.view;
        EXPECT_EQ(sink.vertices, v.vertices) << v.view;
    }
}

}  // namespace
