// The texture browser over a game folder of its own: loose files and two
// archives, one overriding the other.
#include "desktop/texturebrowser/texture_browser.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <vector>

#include "desktop/preview/game_folder_fixture.h"

namespace {

using vexlume::test::Encoded;
using vexlume::test::Filled;
using vexlume::test::GameFolder;
using vexlume::test::TgaOf;

class TextureBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Loose("textures/vx/a.tga", TgaOf(Filled(Qt::red)));
        game.Archive("pak0.pk3", {{"textures/vx/a.tga", TgaOf(Filled(Qt::green))},
                                  {"textures/vx/b.tga", TgaOf(Filled(Qt::blue))},
                                  {"gfx/misc/c.jpg", Encoded(Filled(Qt::yellow, 16), "jpg")},
                                  {"scripts/x.shader", "textures/x\n{\n}\n"}});
        // A later archive name wins.
        game.Archive("pak1.pk3", {{"TEXTURES/VX/B.TGA", TgaOf(Filled(Qt::white, 32))}});
    }

    static void WaitForAll(TextureBrowser& browser) {
        for (int i = 0; i < 500 && !browser.ThumbnailsDone(); ++i) QTest::qWait(10);
        ASSERT_TRUE(browser.ThumbnailsDone());
    }
    static QStringList Shown(const TextureBrowser& browser) {
        QStringList names;
        const auto* list = browser.findChild<QListWidget*>("textureList");
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden()) names << list->item(i)->toolTip();
        return names;
    }
    static QListWidgetItem* Item(const TextureBrowser& browser, const QString& name) {
        const auto* list = browser.findChild<QListWidget*>("textureList");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->toolTip() == name) return list->item(i);
        return nullptr;
    }

    GameFolder game;
};

// One entry per path, the copy the engine would read, with its size and
// source once selected; the thumbnails show the winning copies.
TEST_F(TextureBrowserTest, ListsTheWinningCopies) {
    TextureBrowser browser(nullptr, {game.Path().toStdString()}, "textures/vx/b.tga");
    browser.show();
    WaitForAll(browser);
    EXPECT_EQ(Shown(browser),
              QStringList({"gfx/misc/c.jpg", "textures/vx/a.tga", "TEXTURES/VX/B.TGA"}));
    auto* list = browser.findChild<QListWidget*>("textureList");
    // The effect's texture is selected at the start, in any letter case.
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->toolTip(), "TEXTURES/VX/B.TGA");
    auto* detail = browser.findChild<QLabel*>("detailLabel");
    EXPECT_EQ(detail->text(),
              "TEXTURES/VX/B.TGA: 32 by 32 pixels, archive pak1.pk3 of " + game.Path());
    list->setCurrentItem(Item(browser, "textures/vx/a.tga"));
    EXPECT_EQ(detail->text(),
              "textures/vx/a.tga: 8 by 8 pixels, loose file " + game.Path() + "/textures/vx/a.tga");
    const QImage loose = Item(browser, "textures/vx/a.tga")->icon().pixmap(64).toImage();
    EXPECT_EQ(loose.pixelColor(32, 32), QColor(Qt::red));
    const QImage packed = Item(browser, "TEXTURES/VX/B.TGA")->icon().pixmap(64).toImage();
    EXPECT_EQ(packed.pixelColor(32, 32), QColor(Qt::white));
    EXPECT_TRUE(browser.findChild<QLabel*>("statusLabel")->text().startsWith("3 images in "));
}

// A large JPEG picture (read at a fraction of its size for its thumbnail):
// its thumbnail shows the picture, its detail its own size.
TEST_F(TextureBrowserTest, ALargeJpegShowsItsPictureAndItsOwnSize) {
    QImage picture(1024, 512, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = picture.width() / 2; x < picture.width(); ++x)
            picture.setPixelColor(x, y, Qt::blue);
    game.Archive("pak2.pk3", {{"gfx/misc/large.jpg", Encoded(picture, "jpg")}});
    TextureBrowser browser(nullptr, {game.Path().toStdString()}, "gfx/misc/large.jpg");
    browser.show();
    WaitForAll(browser);
    EXPECT_EQ(browser.findChild<QLabel*>("detailLabel")->text(),
              "gfx/misc/large.jpg: 1024 by 512 pixels, archive pak2.pk3 of " + game.Path());
    // Scaled into the square: 64 by 32 in its middle, red then blue.
    const QImage thumbnail = Item(browser, "gfx/misc/large.jpg")->icon().pixmap(64).toImage();
    for (const auto& [x, expected] : {std::pair{8, QColor(Qt::red)}, {56, QColor(Qt::blue)}}) {
        const QColor got = thumbnail.pixelColor(x, 32);
        EXPECT_NEAR(got.red(), expected.red(), 8) << x;
        EXPECT_NEAR(got.green(), expected.green(), 8) << x;
        EXPECT_NEAR(got.blue(), expected.blue(), 8) << x;
    }
}

// The filter takes any part of the path in any letter case as it is typed;
// the folder list narrows to a top folder.
TEST_F(TextureBrowserTest, FilterAndTopFolder) {
    TextureBrowser browser(nullptr, {game.Path().toStdString()}, "");
    browser.show();
    WaitForAll(browser);
    auto* filter = browser.findChild<QLineEdit*>("filterEdit");
    filter->setFocus();
    QTest::keyClicks(filter, "vX/");
    EXPECT_EQ(Shown(browser), QStringList({"textures/vx/a.tga", "TEXTURES/VX/B.TGA"}));
    QTest::keyClicks(filter, "b");
    EXPECT_EQ(Shown(browser), QStringList({"TEXTURES/VX/B.TGA"}));
    filter->clear();
    auto* folder = browser.findChild<QComboBox*>("folderCombo");
    EXPECT_EQ(folder->count(), 3);  // all, gfx/, textures/
    folder->setCurrentIndex(folder->findText("gfx/"));
    EXPECT_EQ(Shown(browser), QStringList({"gfx/misc/c.jpg"}));
}

// A double-click chooses; OK is there only with a choice.
TEST_F(TextureBrowserTest, ADoubleClickChooses) {
    TextureBrowser browser(nullptr, {game.Path().toStdString()}, "");
    browser.show();
    WaitForAll(browser);
    auto* ok = browser.findChild<QPushButton*>("okButton");
    EXPECT_FALSE(ok->isEnabled());
    auto* list = browser.findChild<QListWidget*>("textureList");
    QListWidgetItem* item = Item(browser, "gfx/misc/c.jpg");
    const QRect where = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where.center());
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where.center());
    EXPECT_EQ(browser.result(), QDialog::Accepted);
    EXPECT_EQ(browser.Chosen(), "gfx/misc/c.jpg");
}

// While the disk is slow to answer, the window answers the user.
TEST_F(TextureBrowserTest, ASlowDiskNeverBlocksTheWindow) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    {
        TextureBrowser browser(
            nullptr, {game.Path().toStdString()}, "",
            {.beforeListing = [released] { released.wait(); }, .beforeThumbnail = {}});
        browser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
        auto* filter = browser.findChild<QLineEdit*>("filterEdit");
        filter->setFocus();
        QTest::keyClicks(filter, "tga");
        QTest::qWait(50);
        EXPECT_EQ(filter->text(), "tga");
        EXPECT_FALSE(browser.Listed());
        EXPECT_EQ(browser.findChild<QLabel*>("statusLabel")->text(),
                  "Listing the game's images...");
        release.set_value();
        WaitForAll(browser);
        EXPECT_EQ(Shown(browser), QStringList({"textures/vx/a.tga", "TEXTURES/VX/B.TGA"}));
    }
}

// The order the thumbnails are made in, held at will: each waits until
// the test allows that many.
struct ThumbnailLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> order;
    std::size_t allowed = 0;

    void Allow(std::size_t count) {
        std::lock_guard<std::mutex> lock(mutex);
        allowed = count;
        changed.notify_all();
    }
    std::vector<int> Order() {
        std::lock_guard<std::mutex> lock(mutex);
        return order;
    }
    bool WaitFor(std::size_t count) {
        for (int i = 0; i < 500 && Order().size() < count; ++i) QTest::qWait(10);
        return Order().size() == count;
    }
};

// Opened on a texture in the middle of a long list, the thumbnails in sight
// come first; scrolled back to the top (Home), those there come next, before
// the rest of the list.
TEST_F(TextureBrowserTest, ThumbnailsInSightComeFirst) {
    for (int i = 0; i < 300; ++i)
        game.Loose(QString("textures/many/t%1.tga").arg(i, 3, 10, QChar('0')),
                   TgaOf(Filled(Qt::cyan)));
    auto log = std::make_shared<ThumbnailLog>();
    const auto held = [log](int index) {
        std::unique_lock<std::mutex> lock(log->mutex);
        log->order.push_back(index);
        log->changed.wait(lock, [&] { return log->order.size() <= log->allowed; });
    };
    {
        TextureBrowser browser(nullptr, {game.Path().toStdString()}, "textures/many/t150.tga",
                               {.beforeListing = {}, .beforeThumbnail = held});
        browser.show();
        auto* list = browser.findChild<QListWidget*>("textureList");
        const auto inSight = [&] {
            std::set<int> shown;
            for (int i = 0; i < list->count(); ++i)
                if (list->visualItemRect(list->item(i)).intersects(list->viewport()->rect()))
                    shown.insert(list->item(i)->data(Qt::UserRole).toInt());
            return shown;
        };
        ASSERT_TRUE(log->WaitFor(1));
        const std::set<int> middle = inSight();
        const int current = list->currentItem()->data(Qt::UserRole).toInt();
        ASSERT_TRUE(middle.count(current) == 1);
        ASSERT_GT(middle.size(), 4U);
        ASSERT_LT(middle.size(), 100U);
        ASSERT_EQ(middle.count(0), 0U);
        // Those in sight, then one more, held.
        log->Allow(middle.size());
        ASSERT_TRUE(log->WaitFor(middle.size() + 1));
        std::vector<int> order = log->Order();
        EXPECT_EQ(std::set<int>(order.begin(), order.begin() + static_cast<long>(middle.size())),
                  middle);
        EXPECT_EQ(order.back(), *middle.rbegin() + 1);  // the next one on

        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        QTest::qWait(20);
        const std::set<int> top = inSight();
        ASSERT_EQ(top.count(0), 1U);
        log->Allow(1000);
        WaitForAll(browser);
        order = log->Order();
        EXPECT_EQ(order.size(), 303U);
        EXPECT_EQ(std::set<int>(order.begin() + static_cast<long>(middle.size()) + 1,
                                order.begin() + static_cast<long>(middle.size() + 1 + top.size())),
                  top);
        EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 303U);  // each once
        // The thumbnails shown are the pictures.
        const QImage first = list->item(0)->icon().pixmap(64).toImage();
        EXPECT_EQ(first.pixelColor(32, 32), QColor(Qt::yellow));
    }
}

TEST_F(TextureBrowserTest, WithoutAGameFolderItOffersThePreferences) {
    TextureBrowser browser(nullptr, {}, "");
    bool asked = false;
    QObject::connect(&browser, &TextureBrowser::OpenPreferences, [&] { asked = true; });
    browser.show();
    EXPECT_TRUE(browser.findChild<QLabel*>("statusLabel")->text().startsWith("No game folder"));
    auto* preferences = browser.findChild<QPushButton*>("preferencesButton");
    ASSERT_TRUE(preferences->isVisible());
    QTest::mouseClick(preferences, Qt::LeftButton);
    EXPECT_TRUE(asked);
    EXPECT_EQ(browser.result(), QDialog::Rejected);
}

}  // namespace
