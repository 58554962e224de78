// Writes an effect file for the game test:
//   effect_writer OUT COUNT MAP_FOLDER EFFECT_NAME TEXTURE EDITOR_IMAGE BLEND
//                 [shapes=OPACITY,BRIGHTNESS,STRETCH] [rise=UNITS,SHAPE] [speed=UNITS]
//                 [axis=BASE_X,BASE_Y,BASE_Z,SPREAD_X,SPREAD_Y,SPREAD_Z] [life=SECONDS]
//                 [opacity=START,END] [brightness=START,END] [stretch=START,END]
//                 [rotation=DEGREES_A_SECOND,SPREAD] [spawn=SECONDS,SPREAD]
//                 [area=SHAPE,SIZE_X,SIZE_Y,SIZE_Z] [name=LAYER] [hidden]
//                 [colour=R,G,B,R,G,B,SHAPE] [frames=COUNT,RATE] [startframe=N]
//                 [streak=WIDTHS] [framelist=TEXTURE,TEXTURE,...]
//                 [layer=NAME,COUNT,TEXTURE,BLEND ...] [keep]
// where a shape is its number: 0 Line, 1 In and out, 2 Smooth in and out,
// 3 Step; an area's: 0 Point, 1 Box, 2 Disc, 3 Ring, 4 Sphere, 5 its
// surface (a radius in SIZE_X). The settings are the first layer's until
// "layer=" adds one after it (the default emitter with its count, texture,
// also for the editor image, and blend): those that follow are the new
// layer's. A blend's two factors are joined by "+" ("GL_ONE+GL_ZERO").
// "keep" keeps every layer's arrangement with the effect, so that every
// program that opens it draws the same particles.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/document/particle_doc.h"

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr,
                     "usage: effect_writer OUT COUNT MAP_FOLDER EFFECT_NAME TEXTURE EDITOR_IMAGE "
                     "BLEND\n");
        return 2;
    }
    EffectDocument doc;
    doc.OnNewDocument();
    // The layer the settings go to, and its emitter until it is set.
    std::size_t layer = 0;
    vexlume::Emitter e = doc.Params();
    e.particleCount = std::atoi(argv[2]);
    e.mapDir = argv[3];
    e.effectName = argv[4];
    e.texture = argv[5];
    e.editorImage = argv[6];
    e.blend = argv[7];
    bool keep = false;
    for (int i = 8; i < argc; ++i) {
        int a = 0;
        int b = 0;
        int c = 0;
        float rise = 0;
        float v[6] = {0, 0, 0, 0, 0, 0};
        if (std::sscanf(argv[i], "shapes=%d,%d,%d", &a, &b, &c) == 3) {
            const int shapes[3] = {a, b, c};
            for (int k = 0; k < 3; ++k)
                e.tweenShape[k] = static_cast<vexlume::TweenShape>(shapes[k]);
        } else if (int rgb[7] = {};
                   std::sscanf(argv[i], "colour=%d,%d,%d,%d,%d,%d,%d", &rgb[0], &rgb[1], &rgb[2],
                               &rgb[3], &rgb[4], &rgb[5], &rgb[6]) == 7) {
            auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
            e.colourStart = vexlume::Rgb{byte(rgb[0]), byte(rgb[1]), byte(rgb[2])};
            e.colourEnd = vexlume::Rgb{byte(rgb[3]), byte(rgb[4]), byte(rgb[5])};
            e.colourShape = static_cast<vexlume::TweenShape>(rgb[6]);
        } else if (std::string(argv[i]).rfind("framelist=", 0) == 0) {
            // The written list's names are separated by blanks.
            std::string list = std::string(argv[i]).substr(10);
            for (char& c : list)
                if (c == ',') c = ' ';
            e.frameList = list;
        } else if (std::sscanf(argv[i], "streak=%f", &rise) == 1) {
            e.streak = rise;
        } else if (std::sscanf(argv[i], "startframe=%d", &a) == 1) {
            e.startFrame = a;
        } else if (std::sscanf(argv[i], "frames=%d,%f", &a, &rise) == 2) {
            e.frames = a;
            e.frameRate = rise;
        } else if (std::sscanf(argv[i], "rise=%f,%d", &rise, &a) == 2) {
            e.rise = rise;
            e.riseShape = static_cast<vexlume::TweenShape>(a);
        } else if (std::sscanf(argv[i], "axis=%f,%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4],
                               &v[5]) == 6) {
            e.rotationBase = Vector3(v[0], v[1], v[2]);
            e.rotationSpread = Vector3(v[3], v[4], v[5]);
        } else if (std::sscanf(argv[i], "life=%f", &rise) == 1) {
            e.base[EmitLife] = rise;
        } else if (float o[2]; std::sscanf(argv[i], "opacity=%f,%f", &o[0], &o[1]) == 2) {
            e.tweenStart[TweenOpacity] = o[0];
            e.tweenEnd[TweenOpacity] = o[1];
        } else if (std::sscanf(argv[i], "brightness=%f,%f", &o[0], &o[1]) == 2) {
            e.tweenStart[TweenBrightness] = o[0];
            e.tweenEnd[TweenBrightness] = o[1];
        } else if (std::sscanf(argv[i], "stretch=%f,%f", &o[0], &o[1]) == 2) {
            e.tweenStart[TweenStretch] = o[0];
            e.tweenEnd[TweenStretch] = o[1];
        } else if (std::sscanf(argv[i], "rotation=%f,%f", &o[0], &o[1]) == 2) {
            e.base[EmitRotation] = o[0];
            e.spread[EmitRotation] = o[1];
        } else if (std::sscanf(argv[i], "spawn=%f,%f", &o[0], &o[1]) == 2) {
            e.base[EmitSpawnTime] = o[0];
            e.spread[EmitSpawnTime] = o[1];
        } else if (std::string(argv[i]) == "keep") {
            keep = true;
        } else if (std::sscanf(argv[i], "area=%d,%f,%f,%f", &a, &v[0], &v[1], &v[2]) == 4) {
            e.area = static_cast<vexlume::AreaShape>(a);
            for (int k = 0; k < 3; ++k) e.areaSize[k] = v[k];
        } else if (std::string(argv[i]).rfind("name=", 0) == 0) {
            if (!doc.RenameLayer(layer, argv[i] + 5)) {
                std::fprintf(stderr, "effect_writer: %s is no layer's name\n", argv[i] + 5);
                return 2;
            }
        } else if (std::string(argv[i]) == "hidden") {
            doc.SetLayerHidden(layer, true);
        } else if (std::string(argv[i]).rfind("layer=", 0) == 0) {
            // NAME,COUNT,TEXTURE,BLEND
            std::vector<std::string> parts(1);
            for (const char* c = argv[i] + 6; *c != '\0'; ++c) {
                if (*c == ',')
                    parts.emplace_back();
                else
                    parts.back() += *c == '+' ? ' ' : *c;
            }
            if (parts.size() != 4) {
                std::fprintf(stderr, "effect_writer: a layer is NAME,COUNT,TEXTURE,BLEND\n");
                return 2;
            }
            doc.SetParams(e, layer);
            layer = doc.AddLayer(layer);
            if (!doc.RenameLayer(layer, parts[0])) {
                std::fprintf(stderr, "effect_writer: %s is no layer's name\n", parts[0].c_str());
                return 2;
            }
            e = doc.Params(layer);
            e.particleCount = std::atoi(parts[1].c_str());
            e.texture = parts[2];
            e.editorImage = parts[2];
            e.blend = parts[3];
        } else if (std::sscanf(argv[i], "speed=%f", &rise) == 1) {
            e.base[EmitSpeed] = rise;
            e.spread[EmitSpeed] = 0.0f;
        } else {
            std::fprintf(stderr, "effect_writer: what is %s?\n", argv[i]);
            return 2;
        }
    }
    doc.SetParams(e, layer);
    for (std::size_t l = 0; l < doc.LayerCount(); ++l) doc.SetKeepArrangement(keep, l);
    doc.GenerateParticles();
    const FileDocument::Result saved = doc.SaveDocument(argv[1]);
    if (!saved.ok) std::fprintf(stderr, "%s\n", saved.message.c_str());
    return saved.ok ? 0 : 1;
}
