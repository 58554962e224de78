// One frame of the preview's scene for a thousand particles, without OpenGL.
#include <benchmark/benchmark.h>

#include "core/document/particle_doc.h"
#include "core/preview/camera.h"
#include "core/preview/counting_sink.h"
#include "core/preview/scene.h"

namespace {

void BM_DrawScene(benchmark::State& state) {
    CParticleDoc doc;
    doc.DeleteContents();
    vexlume::Emitter emitter = doc.Params();
    emitter.m_nParticles = static_cast<int>(state.range(0));
    doc.SetParams(emitter);
    doc.GenerateParticles();
    CCamera camera;
    vexlume::test::CountingSink sink;
    float time = 0.0f;
    for (auto _ : state) {
        time += 0.02f;
        DrawScene(camera, 800, 600, doc.GetEffect(), time, sink);
        benchmark::DoNotOptimize(sink.sum);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_DrawScene)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
