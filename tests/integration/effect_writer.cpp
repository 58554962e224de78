// Writes an effect file for the game test:
//   effect_writer OUT COUNT MAP_FOLDER EFFECT_NAME TEXTURE EDITOR_IMAGE BLEND
#include <cstdio>
#include <cstdlib>

#include "core/model/particle_doc.h"

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: effect_writer OUT COUNT MAP_FOLDER EFFECT_NAME TEXTURE EDITOR_IMAGE "
                     "BLEND\n");
        return 2;
    }
    CParticleDoc doc;
    doc.OnNewDocument();
    doc.m_nParticles = std::atoi(argv[2]);
    doc.m_strMapDir = argv[3];
    doc.m_strEffectName = argv[4];
    doc.m_strTexture = argv[5];
    doc.m_strEditorImage = argv[6];
    doc.m_strBlend = argv[7];
    const CDocument::Result saved = doc.SaveDocument(argv[1]);
    if (!saved.ok) std::fprintf(stderr, "%s\n", saved.message.c_str());
    return saved.ok ? 0 : 1;
}
