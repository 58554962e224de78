// Throughput of the two writers against a single raw write of the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/document/particle_doc.h"
#include "core/writers/export_writers.h"

namespace {

// Uses TMPDIR when it is set and /tmp otherwise, so that each benchmark writes its own file there,
// e.g. "/tmp/vexlume-bench-shader". Every argument of a benchmark reuses the same path, so each
// run overwrites the last one's file.
std::string TempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/vexlume-bench-" + name;
}

// All the benchmarks share one static document. It is rebuilt only when the wanted particle count
// differs from the one it holds or when it has no particles. Seeding the generator with 1 before
// each rebuild gives the same particles for a given count every time, so a raw write of the
// 1000-particle bytes matches what the writer made.
EffectDocument& DocWith(int particles) {
    static EffectDocument doc;
    if (doc.Params().particleCount != particles || doc.Particles().empty()) {
        doc.SeedGenerator(1);
        doc.DeleteContents();
        vexlume::Emitter emitter = doc.Params();
        emitter.particleCount = particles;
        // Both changes go into the emitter before SetParams, so that GenerateParticles uses them.
        emitter.spread[EmitSpeed] = 10;
        emitter.tweenEndSpread[TweenOpacity] = 0.5f;
        doc.SetParams(emitter);
        doc.GenerateParticles();
    }
    return doc;
}

void ExportShader(const EffectDocument& doc, const std::string& path) {
    vexlume::ExportShader(doc.GetEffect(), path, false, doc.FileSystemInUse());
}

void ExportPrefab(const EffectDocument& doc, const std::string& path) {
    vexlume::ExportPrefab(doc.GetEffect(), path, doc.FileSystemInUse());
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only the export sits inside the timed loop. The file is read once afterwards, so the bytes per
// second are the iterations times the size of the last file written.
void BM_ExportShader(benchmark::State& state) {
    EffectDocument& doc = DocWith(static_cast<int>(state.range(0)));
    const std::string path = TempPath("shader");
    for (auto _ : state) ExportShader(doc, path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(ReadAll(path).size()));
    ::unlink(path.c_str());
}

void BM_ExportPrefab(benchmark::State& state) {
    EffectDocument& doc = DocWith(static_cast<int>(state.range(0)));
    const std::string path = TempPath("prefab");
    for (auto _ : state) ExportPrefab(doc, path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(ReadAll(path).size()));
    ::unlink(path.c_str());
}

// The limit: the finished bytes written by one write() to the same file.
void RawWrite(benchmark::State& state, bool shader) {
    // The export runs once, untimed, to get exactly the bytes the writer makes for this count.
    // Each iteration then only truncates the file and puts those bytes back with one write().
    EffectDocument& doc = DocWith(static_cast<int>(state.range(0)));
    const std::string path = TempPath("raw");
    if (shader)
        ExportShader(doc, path);
    else
        ExportPrefab(doc, path);
    const std::string bytes = ReadAll(path);
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // An open that fails or a short write marks the benchmark as skipped with an error, so no
        // throughput is reported for a raw write that did not happen.
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("raw write failed");
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
    ::unlink(path.c_str());
}

void BM_RawWriteOfShaderBytes(benchmark::State& state) { RawWrite(state, true); }
void BM_RawWriteOfPrefabBytes(benchmark::State& state) { RawWrite(state, false); }

}  // namespace

// Every benchmark runs at 1000 and at 100000 particles and reports in milliseconds, so each writer
// can be read against the raw write of its own bytes at the same size.
BENCHMARK(BM_ExportShader)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPrefab)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteOfShaderBytes)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteOfPrefabBytes)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
