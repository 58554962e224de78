// Writes the fixtures of scripts/bench's memory figures for small files that
// hold large pictures: make_texture_fixtures DIR makes the game folder
// DIR/game with
//   big.pk3                      textures/vx/big.tga, a run-length Targa of
//                                16384 by 16384 pixels of one colour (a
//                                gigabyte decoded, a few kilobytes packed)
//   textures/vx/huge.png         a grey PNG of 20000 by 20000 pixels (1.6 GB
//                                decoded, some 430 KB)
//   textures/vx/small.tga        an 8 by 8 Targa
// and the effects DIR/big.vxl, DIR/huge.vxl and DIR/small.vxl, each drawn
// with one of them.
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/effectfile/effect_file.h"
#include "picture_files.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteArchive(const std::filesystem::path& path, const std::string& name,
                  const std::string& bytes) {
    int error = 0;
    zip_t* zip = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) return false;
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE) < 0 ||
        zip_set_file_compression(zip, 0, ZIP_CM_DEFLATE, 9) != 0) {
        zip_source_free(source);
        zip_discard(zip);
        return false;
    }
    return zip_close(zip) == 0;
}

bool WriteEffect(const std::filesystem::path& path, const std::string& texture) {
    vexlume::Effect effect;
    effect.layers.at(0).emitter.texture = texture;
    return WriteFile(path, vexlume::EffectFileBytes(effect));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_texture_fixtures DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::filesystem::path textures = dir / "game/textures/vx";
    std::filesystem::create_directories(textures);

    // Packets of 128 pixels of one colour, 32 bits each.
    const int side = 16384;
    std::string big = vexlume::test::TgaHeader(10, side, side, 32);
    const char packet[5] = {'\xff', 20, 60, 90, '\xc8'};
    big.reserve(big.size() + std::size_t{side} * side / 128 * 5);
    for (int i = 0; i < side / 128 * side; ++i) big.append(packet, 5);

    vexlume::test::PngSpec huge;
    huge.width = 20000;
    huge.height = 20000;
    huge.colourType = PNG_COLOR_TYPE_GRAY;
    huge.bitDepth = 8;
    huge.compression = 9;
    huge.row = [](int, std::vector<std::uint8_t>& row) { std::fill(row.begin(), row.end(), 128); };

    const bool ok = WriteArchive(dir / "game/big.pk3", "textures/vx/big.tga", big) &&
                    WriteFile(textures / "huge.png", vexlume::test::PngOf(huge)) &&
                    WriteFile(textures / "small.tga",
                              vexlume::test::TgaOf(vexlume::test::Filled({40, 60, 70, 128}))) &&
                    WriteEffect(dir / "big.vxl", "textures/vx/big.tga") &&
                    WriteEffect(dir / "huge.vxl", "textures/vx/huge.png") &&
                    WriteEffect(dir / "small.vxl", "textures/vx/small.tga");
    if (!ok) std::fprintf(stderr, "make_texture_fixtures: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
