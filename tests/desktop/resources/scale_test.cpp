// At twice the scale the images are drawn for the screen's pixels, not
// blown up. The scale is set before the program's QApplication exists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <cstdlib>

#include "desktop/app/about_dlg.h"
#include "desktop/resources/toolbar_images.h"

namespace {

const bool kTwiceTheScale = [] {
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

TEST(Scale, ToolbarImagesAreDrawnAtTheScreensPixels) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    for (int i = 0; i < 4; ++i) {
        const QPixmap pixmap = ToolbarImage(i).pixmap(QSize(16, 15), qApp->devicePixelRatio());
        EXPECT_EQ(pixmap.size(), QSize(32, 30)) << i;
        const QImage drawn = DrawToolbarImage(i, 2);
        EXPECT_EQ(pixmap.toImage().convertToFormat(drawn.format()), drawn) << i;
        // Not the 16 by 15 image made bigger: that one differs.
        const QImage blownUp = DrawToolbarImage(i, 1).scaled(32, 30);
        EXPECT_NE(blownUp.convertToFormat(drawn.format()), drawn) << i;
    }
}

TEST(Scale, TheAboutIconHasTheScreensPixels) {
    AboutDialog dialog;
    const auto* icon = dialog.findChild<QLabel*>("icon");
    ASSERT_NE(icon, nullptr);
    const QPixmap pixmap = icon->pixmap();
    EXPECT_EQ(pixmap.size(), QSize(64, 64));
    EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
}

}  // namespace
