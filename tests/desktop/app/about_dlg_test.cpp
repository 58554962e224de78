// The About box and its link (offscreen).
#include "desktop/app/about_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/writers/product_info.h"
#include "desktop/app/hyper_link.h"
#include "desktop/fake_ui_services.h"

namespace {

using namespace vexlume::test;

// How many pixels of the rendered link have about this colour.
int PixelsOf(QWidget* widget, QColor colour) {
    // The widget is grabbed as drawn, so the count checks the painted colour rather than a colour
    // property.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel must be within 39 of the target, which leaves room for anti-aliased
            // edges; for example (20, 10, 240) counts as blue, since its channels differ by 20, 10
            // and 15.
            if (std::abs(c.red() - colour.red()) < 40 &&
                std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

const QColor kBlue(0, 0, 255), kPurple(128, 0, 128);

TEST(AboutDialog, ShowsTheProgramAndItsLink) {
    AboutDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "About Vexlume");
    QStringList texts;
    // Every label's text is gathered so that each line is found whichever label holds it.
    for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    for (const char* text :
         {"Vexlume Version 1.1", "By the Tandrel team",
          "For information on how to use this program and to download the latest version see"})
        EXPECT_TRUE(texts.contains(text)) << text;
    EXPECT_EQ(dialog.link->text(), kProjectWebAddress);
    EXPECT_TRUE(dialog.link->font().underline());
    EXPECT_FALSE(dialog.findChild<QLabel*>("icon")->pixmap().isNull());
    EXPECT_TRUE(dialog.findChild<QLabel*>("credit")->text().contains("the Tandrel team"));
}

TEST(AboutDialog, LinkTurnsPurpleOnceOpened) {
    FakeUiServices ui;
    AboutDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    HyperLink* link = dialog.link;
    EXPECT_EQ(link->CurrentColour(), kBlue);
    EXPECT_GT(PixelsOf(link, kBlue), 10);
    EXPECT_EQ(PixelsOf(link, kPurple), 0);

    // FakeUiServices records the requested URL instead of opening it.
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    EXPECT_EQ(ui.openedUrls[0], kProjectWebAddress);
    EXPECT_EQ(link->CurrentColour(), kPurple);
    EXPECT_GT(PixelsOf(link, kPurple), 10);
    EXPECT_EQ(PixelsOf(link, kBlue), 0);
    // A successful open must not also beep.
    EXPECT_EQ(ui.beeps, 0);

    // A new About box starts blue again.
    AboutDialog again;
    // The colour is checked on a second dialog, so it does not carry over from the link clicked
    // earlier.
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.link->CurrentColour(), kBlue);
    EXPECT_GT(PixelsOf(again.link, kBlue), 10);
}

TEST(AboutDialog, FailedOpenOnlyBeeps) {
    FakeUiServices ui;
    // With urlResult false the fake reports that the open failed.
    ui.urlResult = false;
    AboutDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.link, Qt::LeftButton);
    EXPECT_EQ(ui.beeps, 1);
    // A failed open leaves the link unvisited.
    EXPECT_EQ(dialog.link->CurrentColour(), kBlue);
    EXPECT_GT(PixelsOf(dialog.link, kBlue), 10);
    // The target is the text at the first click.
    dialog.link->setText("https://elsewhere.example/");
    ui.urlResult = true;
    QTest::mouseClick(dialog.link, Qt::LeftButton);
    // The address opened is the one shown at the first click, even though the text has changed
    // since.
    EXPECT_EQ(ui.openedUrls.back(), kProjectWebAddress);
    EXPECT_EQ(dialog.link->CurrentColour(), kPurple);
}

}  // namespace
