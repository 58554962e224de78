// Writes an effect file for the game test:
//   effect_writer OUT COUNT MAP_FOLDER EFFECT_NAME TEXTURE EDITOR_IMAGE BLEND
//                 [shapes=OPACITY,BRIGHTNESS,STRETCH] [rise=UNITS,SHAPE] [speed=UNITS]
//                 [axis=BASE_X,BASE_Y,BASE_Z,SPREAD_X,SPREAD_Y,SPREAD_Z] [life=SECONDS]
//                 [opacity=START,END] [brightness=START,END] [stretch=START,END]
//                 [rotation=DEGREES_A_SECOND,SPREAD] [spawn=SECONDS,SPREAD] [keep]
// where a shape is its number: 0 Line, 1 In and out, 2 Smooth in and out,
// 3 Step. "keep" keeps the particles' arrangement with the effect, so
// that every program that opens it draws the same particles.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/document/particle_doc.h"

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr,
                     "usage: effect_writer OUT COUNT MAP_FOLDER EFFECT_NAME TEXTURE EDITOR_IMAGE "
                     "BLEND\n");
        return 2;
    }
    CParticleDoc doc;
    doc.OnNewDocument();
    vexlume::Emitter e = doc.Params();
    e.m_nParticles = std::atoi(argv[2]);
    e.m_strMapDir = argv[3];
    e.m_strEffectName = argv[4];
    e.m_strTexture = argv[5];
    e.m_strEditorImage = argv[6];
    e.m_strBlend = argv[7];
    bool keep = false;
    for (int i = 8; i < argc; ++i) {
        int a = 0;
        int b = 0;
        int c = 0;
        float rise = 0;
        if (std::sscanf(argv[i], "shapes=%d,%d,%d", &a, &b, &c) == 3) {
            const int shapes[3] = {a, b, c};
            for (int k = 0; k < 3; ++k)
                e.tweenShape[k] = static_cast<vexlume::TweenShape>(shapes[k]);
        } else if (std::sscanf(argv[i], "rise=%f,%d", &rise, &a) == 2) {
            e.rise = rise;
            e.riseShape = static_cast<vexlume::TweenShape>(a);
        } else if (float v[6]; std::sscanf(argv[i], "axis=%f,%f,%f,%f,%f,%f", &v[0], &v[1], &v[2],
                                           &v[3], &v[4], &v[5]) == 6) {
            e.m_vRotationBase = CVector3(v[0], v[1], v[2]);
            e.m_vRotationSpread = CVector3(v[3], v[4], v[5]);
        } else if (std::sscanf(argv[i], "life=%f", &rise) == 1) {
            e.m_fBase[EMIT_LIFE] = rise;
        } else if (float o[2]; std::sscanf(argv[i], "opacity=%f,%f", &o[0], &o[1]) == 2) {
            e.m_fTweenStart[TWEEN_OPACITY] = o[0];
            e.m_fTweenEnd[TWEEN_OPACITY] = o[1];
        } else if (std::sscanf(argv[i], "brightness=%f,%f", &o[0], &o[1]) == 2) {
            e.m_fTweenStart[TWEEN_BRIGHTNESS] = o[0];
            e.m_fTweenEnd[TWEEN_BRIGHTNESS] = o[1];
        } else if (std::sscanf(argv[i], "stretch=%f,%f", &o[0], &o[1]) == 2) {
            e.m_fTweenStart[TWEEN_STRETCH] = o[0];
            e.m_fTweenEnd[TWEEN_STRETCH] = o[1];
        } else if (std::sscanf(argv[i], "rotation=%f,%f", &o[0], &o[1]) == 2) {
            e.m_fBase[EMIT_ROTATION] = o[0];
            e.m_fSpread[EMIT_ROTATION] = o[1];
        } else if (std::sscanf(argv[i], "spawn=%f,%f", &o[0], &o[1]) == 2) {
            e.m_fBase[EMIT_SPAWNTIME] = o[0];
            e.m_fSpread[EMIT_SPAWNTIME] = o[1];
        } else if (std::string(argv[i]) == "keep") {
            keep = true;
        } else if (std::sscanf(argv[i], "speed=%f", &rise) == 1) {
            e.m_fBase[EMIT_SPEED] = rise;
            e.m_fSpread[EMIT_SPEED] = 0.0f;
        } else {
            std::fprintf(stderr, "effect_writer: what is %s?\n", argv[i]);
            return 2;
        }
    }
    doc.SetParams(e);
    doc.SetKeepArrangement(keep);
    doc.GenerateParticles();
    const CDocument::Result saved = doc.SaveDocument(argv[1]);
    if (!saved.ok) std::fprintf(stderr, "%s\n", saved.message.c_str());
    return saved.ok ? 0 : 1;
}
