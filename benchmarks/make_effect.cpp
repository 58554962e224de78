// Writes an effect file of the default emitter with N particles, or of L
// layers of N particles each ("3x1000"), for the command-line figures of
// scripts/bench: make_effect N|LxN PATH
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/document/particle_doc.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_effect N|LxN PATH\n");
        return 2;
    }
    int layers = 1;
    const char* particles = argv[1];
    if (const char* times = std::strchr(argv[1], 'x')) {
        layers = std::max(1, std::atoi(argv[1]));
        particles = times + 1;
    }
    CParticleDoc doc;
    doc.OnNewDocument();
    while (doc.LayerCount() < static_cast<std::size_t>(layers)) doc.AddLayer(doc.LayerCount() - 1);
    for (std::size_t layer = 0; layer < doc.LayerCount(); ++layer) {
        vexlume::Emitter emitter = doc.Params(layer);
        emitter.m_nParticles = std::atoi(particles);
        emitter.m_fSpread[EMIT_SPEED] = 10;
        doc.SetParams(emitter, layer);
    }
    const CDocument::Result saved = doc.SaveDocument(argv[2]);
    if (!saved.ok) std::fprintf(stderr, "%s\n", saved.message.c_str());
    return saved.ok ? 0 : 1;
}
