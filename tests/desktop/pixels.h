#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

namespace vexlume::test {

// Two pictures of the same frame, one from the window and one drawn
// offscreen: Mesa turns a colour of exactly one half (the grid's grey) into
// 127 or 128 depending on the pixel format, so they may differ by one level
// on a few pixels; and a line that falls exactly between two columns of
// pixels (a particle just born at the emitter, straight below the eye) may
// be drawn on either: a handful of pixels may differ more.
inline void ExpectSameFrame(const QImage& first, const QImage& second, const std::string& what) {
    const QImage a = first.convertToFormat(QImage::Format_RGB888);
    const QImage b = second.convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(a.size(), b.size()) << what;
    int rounded = 0;
    int moved = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q) continue;
            ++rounded;
            if (std::getenv("VEXLUME_KEEP_PICTURES") != nullptr &&
                (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1)) {
                a.save(QString::fromStdString("/tmp/first-" + what + ".png"));
                b.save(QString::fromStdString("/tmp/second-" + what + ".png"));
            }
            if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                std::abs(qBlue(p) - qBlue(q)) > 1)
                ++moved;
        }
    }
    EXPECT_LT(rounded, a.width() * a.height() / 200) << what;
    EXPECT_LE(moved, 8) << what;
}

// Whether two pictures of the same camera differ on their outermost two
// rows and columns: a particle there touches the edge.
inline bool EdgesDiffer(const QImage& a, const QImage& b) {
    auto differ = [&](int x, int y) {
        const QRgb p = a.pixel(x, y);
        const QRgb q = b.pixel(x, y);
        return std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
               std::abs(qBlue(p) - qBlue(q)) > 2;
    };
    for (int k = 0; k < 2; ++k) {
        for (int x = 0; x < a.width(); ++x)
            if (differ(x, k) || differ(x, a.height() - 1 - k)) return true;
        for (int y = 0; y < a.height(); ++y)
            if (differ(k, y) || differ(a.width() - 1 - k, y)) return true;
    }
    return false;
}

}  // namespace vexlume::test
