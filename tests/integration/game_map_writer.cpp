// Builds what the game test needs to see our particles in the engine, with
// no map compiler at hand:
//   game_map_writer map EFFECT.vxl OUT.bsp
//     a map holding the effect's prefab as the map compiler turns it into
//     surfaces: each particle's textured brush face (128 x 128 units at the
//     map's origin) with its shader, one leaf holding them all and a floor
//     to stand on, a spawn point 300 units in front of them looking at them;
//   game_map_writer texture OUT.tga [quadrants]
//     a white 64 x 64 picture for the effect's texture, or one of four
//     colours (red at the top left, green at the top right, blue at the
//     bottom left, white at the bottom right);
//   game_map_writer lit SHOT.tga
//     prints how many pixels of an engine screenshot are not black, and the
//     highest row (from the top) that has one (-1 for none).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/document/particle_doc.h"
#include "core/images/tga_image.h"

namespace {

struct Writer {
    std::string bytes;
    void Int(std::int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    void Float(float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        Int(static_cast<std::int32_t>(u));
    }
    void Name(const std::string& name, std::size_t size) {
        std::string padded = name.substr(0, size - 1);
        padded.resize(size, '\0');
        bytes += padded;
    }
};

int WriteMap(const char* effectPath, const char* outPath) {
    CParticleDoc doc;
    const CDocument::Result opened = doc.OpenDocumentFile(effectPath);
    if (!opened.ok) {
        std::fprintf(stderr, "%s\n", opened.message.c_str());
        return 1;
    }
    const int count = static_cast<int>(doc.Particles().size());
    enum {
        kEntities,
        kShaders,
        kPlanes,
        kNodes,
        kLeafs,
        kLeafSurfaces,
        kLeafBrushes,
        kModels,
        kBrushes,
        kBrushSides,
        kVerts,
        kIndexes,
        kFogs,
        kSurfaces,
        kLightmaps,
        kLightGrid,
        kVisibility,
        kLumps
    };
    Writer lumps[kLumps];

    lumps[kEntities].bytes =
        "{\n\"classname\" \"worldspawn\"\n}\n"
        "{\n\"classname\" \"info_player_deathmatch\"\n\"origin\" \"64 -300 40\"\n"
        "\"angle\" \"90\"\n}\n";
    lumps[kEntities].bytes.push_back('\0');

    // Shader i + 1 is particle i's; 0 is the floor's.
    const std::int32_t kNonSolid = 0x4000;
    const std::int32_t kSolid = 1;
    lumps[kShaders].Name("noshader", 64);
    lumps[kShaders].Int(0);
    lumps[kShaders].Int(kSolid);
    for (int i = 0; i < count; ++i) {
        lumps[kShaders].Name("textures/" + doc.Params().m_strMapDir + "/" +
                                 doc.Params().m_strEffectName + "_" + std::to_string(i + 1),
                             64);
        lumps[kShaders].Int(kNonSolid);
        lumps[kShaders].Int(0);
    }
    // One plane far below: the world above it is one leaf. Then the floor's
    // six sides, in the order the engine takes its bounds from.
    for (float v : {0.0f, 0.0f, 1.0f, -4096.0f}) lumps[kPlanes].Float(v);
    const float floorSides[6][4] = {{-1, 0, 0, 1024}, {1, 0, 0, 1024}, {0, -1, 0, 1024},
                                    {0, 1, 0, 1024},  {0, 0, -1, 64},  {0, 0, 1, 0}};
    for (int k = 0; k < 6; ++k) {
        for (float v : floorSides[k]) lumps[kPlanes].Float(v);
        lumps[kBrushSides].Int(k + 1);
        lumps[kBrushSides].Int(0);
    }
    for (std::int32_t v : {0, 6, 0}) lumps[kBrushes].Int(v);
    lumps[kLeafBrushes].Int(0);
    const std::int32_t lo = -8192;
    const std::int32_t hi = 8192;
    Writer& node = lumps[kNodes];
    for (std::int32_t v : {0, -1, -2, lo, lo, lo, hi, hi, hi}) node.Int(v);
    Writer& leafs = lumps[kLeafs];
    for (std::int32_t v : {0, 0, lo, lo, -4096, hi, hi, hi, 0, count, 0, 1}) leafs.Int(v);
    for (std::int32_t v : {-1, 0, lo, lo, lo, hi, hi, -4096, 0, 0, 0, 0}) leafs.Int(v);
    for (int i = 0; i < count; ++i) lumps[kLeafSurfaces].Int(i);
    for (float v : {-8192.0f, -8192.0f, -8192.0f, 8192.0f, 8192.0f, 8192.0f})
        lumps[kModels].Float(v);
    for (std::int32_t v : {0, count, 0, 1}) lumps[kModels].Int(v);

    // The textured face of each particle's brush: x 0..128 at y 16, z 0..128,
    // facing +y, corners in the compiler's order.
    const float xyz[4][3] = {{128, 16, 128}, {0, 16, 128}, {0, 16, 0}, {128, 16, 0}};
    const float st[4][2] = {{4, -2}, {0, -2}, {0, 0}, {4, 0}};
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 4; ++k) {
            Writer& v = lumps[kVerts];
            for (float f : xyz[k]) v.Float(f);
            v.Float(st[k][0]);
            v.Float(st[k][1]);
            v.Float(0);
            v.Float(0);
            for (float f : {0.0f, 1.0f, 0.0f}) v.Float(f);
            v.Int(-1);  // white, opaque
        }
        Writer& s = lumps[kSurfaces];
        const std::int32_t head[] = {i + 1, -1, 1, 4 * i, 4, 6 * i, 6, -1, 0, 0, 0, 0};
        for (std::int32_t v : head) s.Int(v);
        for (float f : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f})
            s.Float(f);
        s.Int(0);
        s.Int(0);
        for (std::int32_t v : {0, 1, 2, 0, 2, 3}) lumps[kIndexes].Int(v);
    }

    Writer file;
    file.bytes = "IBSP";
    file.Int(46);
    std::int32_t offset = 8 + 8 * kLumps;
    for (const Writer& lump : lumps) {
        file.Int(offset);
        file.Int(static_cast<std::int32_t>(lump.bytes.size()));
        offset += static_cast<std::int32_t>((lump.bytes.size() + 3) & ~std::size_t{3});
    }
    for (const Writer& lump : lumps) {
        file.bytes += lump.bytes;
        file.bytes.resize((file.bytes.size() + 3) & ~std::size_t{3}, '\0');
    }
    std::ofstream out(outPath, std::ios::binary);
    out << file.bytes;
    return out.good() ? 0 : 1;
}

int WriteTexture(const char* outPath, bool quadrants) {
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 64;
    tga[14] = 64;
    tga[16] = 32;
    tga[17] = 8;  // rows from the bottom up
    for (int row = 63; row >= 0; --row) {
        for (int x = 0; x < 64; ++x) {
            // Blue, green, red, alpha.
            unsigned char bgra[4] = {255, 255, 255, 255};
            if (quadrants && !(row >= 32 && x >= 32)) {
                const bool top = row < 32;
                const bool left = x < 32;
                bgra[0] = (!top && left) ? 255 : 0;
                bgra[1] = (top && !left) ? 255 : 0;
                bgra[2] = (top && left) ? 255 : 0;
            }
            tga.append(reinterpret_cast<const char*>(bgra), 4);
        }
    }
    std::ofstream out(outPath, std::ios::binary);
    out << tga;
    return out.good() ? 0 : 1;
}

int CountLit(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    vexlume::RgbaImage image;
    std::string problem;
    if (!vexlume::DecodeTga(bytes, image, problem)) {
        std::fprintf(stderr, "%s: %s\n", path, problem.c_str());
        return 1;
    }
    long lit = 0;
    long top = -1;
    for (std::size_t p = 0; p + 3 < image.pixels.size(); p += 4) {
        if (image.pixels[p] > 16 || image.pixels[p + 1] > 16 || image.pixels[p + 2] > 16) {
            ++lit;
            if (top < 0) top = static_cast<long>(p / 4 / static_cast<std::size_t>(image.width));
        }
    }
    std::printf("%ld %ld\n", lit, top);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "map" && argc == 4) return WriteMap(argv[2], argv[3]);
    if (mode == "texture" && (argc == 3 || argc == 4))
        return WriteTexture(argv[2], argc == 4 && std::string(argv[3]) == "quadrants");
    if (mode == "lit" && argc == 3) return CountLit(argv[2]);
    std::fprintf(stderr,
                 "usage: game_map_writer map EFFECT.vxl OUT.bsp | texture OUT.tga [quadrants] | "
                 "lit SHOT.tga\n");
    return 2;
}
