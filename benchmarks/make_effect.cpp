// Writes an effect file of the default emitter with N particles, or of L
// layers of N particles each ("3x1000"), for the figures of scripts/bench:
// make_effect N|LxN PATH [coloured GAMEDIR | animated GAMEDIR | texture NAME].
// The coloured one is a yellow to red layer (added) of a 64 by 64 texture it
// writes in GAMEDIR/textures/bench/puff.tga, whose tinted copies its export
// writes; the animated one the same colours over a flipbook of four such
// pictures (puff1.tga to puff4.tga) at 10 frames a second; "texture" gives
// every layer the texture NAME of the game's data.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/colour/tinted_image.h"
#include "core/document/particle_doc.h"

int main(int argc, char** argv) {
    const bool coloured = argc == 5 && std::strcmp(argv[3], "coloured") == 0;
    const bool animated = argc == 5 && std::strcmp(argv[3], "animated") == 0;
    const bool textured = argc == 5 && std::strcmp(argv[3], "texture") == 0;
    if (argc != 3 && !coloured && !animated && !textured) {
        std::fprintf(stderr,
                     "usage: make_effect N|LxN PATH [coloured GAMEDIR | animated GAMEDIR |"
                     " texture NAME]\n");
        return 2;
    }
    if (coloured || animated) {
        const std::filesystem::path folder = std::filesystem::path(argv[4]) / "textures/bench";
        std::filesystem::create_directories(folder);
        // One picture, or four that differ by their pattern's slope.
        for (int frame = animated ? 1 : 0; frame <= (animated ? 4 : 0); ++frame) {
            vexlume::RgbaImage puff;
            puff.width = puff.height = 64;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const auto v = static_cast<std::uint8_t>((x * 4 + y * (2 + frame)) & 0xff);
                    puff.pixels.insert(puff.pixels.end(),
                                       {v, v, v, static_cast<std::uint8_t>(255 - v)});
                }
            const std::string name =
                frame == 0 ? std::string("puff.tga") : "puff" + std::to_string(frame) + ".tga";
            std::ofstream(folder / name, std::ios::binary)
                << *vexlume::TintedCopyFile(puff, vexlume::TintedCopy{});
        }
    }
    int layers = 1;
    const char* particles = argv[1];
    if (const char* times = std::strchr(argv[1], 'x')) {
        layers = std::max(1, std::atoi(argv[1]));
        particles = times + 1;
    }
    EffectDocument doc;
    doc.OnNewDocument();
    while (doc.LayerCount() < static_cast<std::size_t>(layers)) doc.AddLayer(doc.LayerCount() - 1);
    for (std::size_t layer = 0; layer < doc.LayerCount(); ++layer) {
        vexlume::Emitter emitter = doc.Params(layer);
        emitter.particleCount = std::atoi(particles);
        emitter.spread[EmitSpeed] = 10;
        if (textured) emitter.texture = argv[4];
        if (animated) {
            emitter.texture = "textures/bench/puff%d.tga";
            emitter.frames = 4;
            emitter.frameRate = 10.0f;
        }
        if (coloured || animated) {
            if (coloured) emitter.texture = "textures/bench/puff.tga";
            emitter.blend = "add";
            emitter.colourStart = vexlume::Rgb{255, 220, 110};
            emitter.colourEnd = vexlume::Rgb{230, 50, 10};
        }
        doc.SetParams(emitter, layer);
    }
    const FileDocument::Result saved = doc.SaveDocument(argv[2]);
    if (!saved.ok) std::fprintf(stderr, "%s\n", saved.message.c_str());
    return saved.ok ? 0 : 1;
}
