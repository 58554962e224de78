// Compares the engine's screenshot of an effect with our picture of it:
//   shot_compare ENGINE.tga OURS.png
// Where the engine drew anything (not black), the two pictures are compared
// pixel by pixel; prints the pixels compared, those that differ by more
// than two levels in any colour, and the largest difference. Fails when the
// engine drew nothing or the sizes differ.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/images/tga_image.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: shot_compare ENGINE.tga OURS.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    vexlume::RgbaImage engine;
    std::string problem;
    if (!vexlume::DecodeTga(bytes, engine, problem)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], problem.c_str());
        return 1;
    }
    const QImage ours =
        QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB888);
    if (ours.width() != engine.width || ours.height() != engine.height) {
        std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", engine.width, engine.height,
                     ours.width(), ours.height());
        return 1;
    }
    long compared = 0;
    long differing = 0;
    int largest = 0;
    for (int y = 0; y < engine.height; ++y) {
        for (int x = 0; x < engine.width; ++x) {
            const std::uint8_t* e =
                &engine.pixels[(static_cast<std::size_t>(y) * engine.width + x) * 4];
            if (e[0] <= 8 && e[1] <= 8 && e[2] <= 8) continue;
            ++compared;
            const QRgb o = ours.pixel(x, y);
            const int d = std::max(
                {std::abs(e[0] - qRed(o)), std::abs(e[1] - qGreen(o)), std::abs(e[2] - qBlue(o))});
            largest = std::max(largest, d);
            if (d > 2) ++differing;
        }
    }
    std::printf("%ld %ld %d\n", compared, differing, largest);
    return compared > 0 ? 0 : 1;
}
