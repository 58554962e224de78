// Writes an effect file of the default emitter with N particles, for the
// command-line figures of scripts/bench: make_effect N PATH
#include <cstdio>
#include <cstdlib>

#include "core/document/particle_doc.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_effect N PATH\n");
        return 2;
    }
    CParticleDoc doc;
    doc.OnNewDocument();
    vexlume::Emitter emitter = doc.Params();
    emitter.m_nParticles = std::atoi(argv[1]);
    emitter.m_fSpread[EMIT_SPEED] = 10;
    doc.SetParams(emitter);
    const CDocument::Result saved = doc.SaveDocument(argv[2]);
    if (!saved.ok) std::fprintf(stderr, "%s\n", saved.message.c_str());
    return saved.ok ? 0 : 1;
}
