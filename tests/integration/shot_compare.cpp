// Compares the engine's screenshot of an effect with our picture of it:
//   shot_compare ENGINE.tga OURS.png BACKGROUND.png ROWS
// where BACKGROUND.png is our picture of the same view without particles,
// the game's map showing that same grey behind its particles. Compared are
// the pixels of the top ROWS rows (the clock below stays out) where either
// picture differs from the plain grey, apart from those where our
// background has a line of its ground grid, which the map does not have.
// Prints the pixels compared, those off by more than 8 and by more than
// 24 levels in any colour, the mean absolute difference over the colours
// of the pixels compared, and the largest difference. Fails when the sizes
// differ or nothing is compared.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/images/tga_image.h"

namespace {

// The Game View's background grey (0.4 of white) in a byte.
constexpr int kGrey = 102;

bool Plain(int r, int g, int b) { return r == kGrey && g == kGrey && b == kGrey; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: shot_compare ENGINE.tga OURS.png BACKGROUND.png ROWS\n");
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
    const QImage background =
        QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB888);
    for (const QImage* image : {&ours, &background}) {
        if (image->width() != engine.width || image->height() != engine.height) {
            std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", engine.width, engine.height,
                         image->width(), image->height());
            return 1;
        }
    }
    const int rows = std::min(std::atoi(argv[4]), engine.height);
    long compared = 0;
    long over8 = 0;
    long over24 = 0;
    long sum = 0;
    int largest = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < engine.width; ++x) {
            const QRgb b = background.pixel(x, y);
            if (!Plain(qRed(b), qGreen(b), qBlue(b))) continue;  // a grid line of ours
            const std::uint8_t* e =
                &engine.pixels[(static_cast<std::size_t>(y) * engine.width + x) * 4];
            const QRgb o = ours.pixel(x, y);
            if (Plain(e[0], e[1], e[2]) && Plain(qRed(o), qGreen(o), qBlue(o))) continue;
            ++compared;
            const int dr = std::abs(e[0] - qRed(o));
            const int dg = std::abs(e[1] - qGreen(o));
            const int db = std::abs(e[2] - qBlue(o));
            const int d = std::max({dr, dg, db});
            sum += dr + dg + db;
            largest = std::max(largest, d);
            if (d > 8) ++over8;
            if (d > 24) ++over24;
        }
    }
    const double mad = compared > 0 ? static_cast<double>(sum) / (3.0 * compared) : 0.0;
    std::printf("%ld %ld %ld %.3f %d\n", compared, over8, over24, mad, largest);
    return compared > 0 ? 0 : 1;
}
