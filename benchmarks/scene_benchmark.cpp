// One frame of the preview's scene without OpenGL: the scene's calls alone,
// and the outline view's frame as the preview makes it (the particles'
// diamonds drawn on the processor into one picture).
#include <benchmark/benchmark.h>

#include "core/model/particle_doc.h"
#include "core/model/random_generator.h"
#include "core/outline/outline_layer.h"
#include "core/preview/camera.h"
#include "core/preview/counting_sink.h"
#include "core/preview/scene.h"

namespace {

void NewEffect(CParticleDoc& doc, int particles) {
    RandomGenerator::Seed(1);
    doc.OnNewDocument();
    doc.m_nParticles = particles;
    doc.GenerateParticles();
}

void BM_DrawScene(benchmark::State& state) {
    RandomGenerator::Seed(1);
    CParticleDoc doc;
    doc.DeleteContents();
    doc.m_nParticles = static_cast<int>(state.range(0));
    doc.GenerateParticles();
    CCamera camera;
    vexlume::test::CountingSink sink;
    for (auto _ : state) {
        doc.m_fTime += 0.02f;
        DrawScene(camera, 800, 600, doc, sink);
        benchmark::DoNotOptimize(sink.sum);
    }
    state.SetItemsProcessed(state.iterations());
}

// The outline view's frame at 800 by 600: the new document's effect with as
// many particles as given, the clock moving on by a tick a frame.
void BM_OutlineFrame(benchmark::State& state) {
    CParticleDoc doc;
    NewEffect(doc, static_cast<int>(state.range(0)));
    CCamera camera;
    vexlume::test::CountingSink target;
    vexlume::OutlineLayer layer(target);
    long lit = 0;
    for (auto _ : state) {
        doc.m_fTime += 0.02f;
        layer.StartFrame(0, 0, 800, 600);
        DrawScene(camera, 800, 600, doc, layer);
        const vexlume::OutlineLayer::Picture picture = layer.Finish();
        lit += picture.width;
        benchmark::DoNotOptimize(lit);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_DrawScene)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OutlineFrame)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
