// One frame of the preview's scene without OpenGL: the scene's calls alone,
// and the outline view's frame as the preview makes it (the particles'
// diamonds drawn on the processor into one picture).
#include <benchmark/benchmark.h>

#include "core/document/particle_doc.h"
#include "core/preview/camera.h"
#include "core/preview/counting_sink.h"
#include "core/preview/scene.h"
#include "core/raster/outline_raster.h"

namespace {

// The new document's effect with as many particles as given, drawn from a
// fixed start.
void NewEffect(EffectDocument& doc, int particles) {
    doc.SeedGenerator(1);
    doc.OnNewDocument();
    vexlume::Emitter emitter = doc.Params();
    emitter.particleCount = particles;
    doc.SetParams(emitter);
    doc.GenerateParticles();
}

// The same with `layers` layers of as many particles each, as the bench's
// effect of layers holds them.
void NewLayeredEffect(EffectDocument& doc, int layers, int particles) {
    doc.SeedGenerator(1);
    doc.OnNewDocument();
    while (doc.LayerCount() < static_cast<std::size_t>(layers)) doc.AddLayer(doc.LayerCount() - 1);
    for (std::size_t layer = 0; layer < doc.LayerCount(); ++layer) {
        vexlume::Emitter emitter = doc.Params(layer);
        emitter.particleCount = particles;
        doc.SetParams(emitter, layer);
    }
    doc.GenerateParticles();
}

void BM_DrawScene(benchmark::State& state) {
    EffectDocument doc;
    NewEffect(doc, static_cast<int>(state.range(0)));
    OrbitCamera camera;
    vexlume::test::CountingSink sink;
    float time = 0.0f;
    for (auto _ : state) {
        time += 0.02f;
        DrawScene(camera, 800, 600, doc.GetEffect(), time, sink);
        benchmark::DoNotOptimize(sink.sum);
    }
    state.SetItemsProcessed(state.iterations());
}

// The outline view's frame at 800 by 600, the clock moving on by a tick a
// frame.
void OutlineFrames(benchmark::State& state, const EffectDocument& doc) {
    OrbitCamera camera;
    vexlume::test::CountingSink target;
    vexlume::OutlineRaster layer(target);
    long lit = 0;
    float time = 0.0f;
    for (auto _ : state) {
        time += 0.02f;
        layer.StartFrame(0, 0, 800, 600);
        DrawScene(camera, 800, 600, doc.GetEffect(), time, layer);
        const vexlume::OutlineRaster::Picture picture = layer.Finish();
        lit += picture.width;
        benchmark::DoNotOptimize(lit);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_OutlineFrame(benchmark::State& state) {
    EffectDocument doc;
    NewEffect(doc, static_cast<int>(state.range(0)));
    OutlineFrames(state, doc);
}

// The same frame of layers of particles (layers, particles in each).
void BM_OutlineFrameLayers(benchmark::State& state) {
    EffectDocument doc;
    NewLayeredEffect(doc, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    OutlineFrames(state, doc);
}

}  // namespace

BENCHMARK(BM_DrawScene)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OutlineFrame)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OutlineFrameLayers)->Args({3, 1000})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
