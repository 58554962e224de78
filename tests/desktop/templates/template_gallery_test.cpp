// The ready effects as a map maker meets them: each passes the Game Check
// on OpenArena's data and on Quake III's names, and the gallery draws it
// moving. Runs on a real X display (Xvfb): the thumbnails are OpenGL's.
#include "desktop/templates/template_gallery.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/document/particle_doc.h"
#include "core/flipbook/flipbook.h"
#include "core/gamecheck/game_check.h"
#include "core/gamecheck/texture_facts.h"
#include "core/preview/camera.h"
#include "core/templates/effect_templates.h"
#include "desktop/preview/game_folder_fixture.h"
#include "desktop/templates/template_folder.h"

namespace {

using vexlume::test::Filled;
using vexlume::test::GameFolder;
using vexlume::test::TgaOf;

// The game data the project installs for its game test (openarena-data).
const char* const kOpenArena = "/usr/share/games/openarena/baseoa";

// Quake III Arena's own names for the textures the ready effects draw
// with, as its pak0.pk3 holds them, each a small picture with alpha.
QByteArray Picture() {
    QImage image = Filled(QColor(255, 255, 255, 128), 16);
    return TgaOf(image);
}
const char* const kQuake3Names[] = {
    "textures/sfx/flame1.tga",      "textures/sfx/flame2.tga",      "textures/sfx/flame3.tga",
    "textures/sfx/flame4.tga",      "textures/sfx/flame5.tga",      "textures/sfx/flame6.tga",
    "textures/sfx/flame7.tga",      "textures/sfx/flame8.tga",      "gfx/misc/smokepuff3.tga",
    "gfx/misc/flare.tga",           "sprites/bubble.tga",           "models/weaphits/ring02_1.tga",
    "models/weaphits/ring02_2.tga", "models/weaphits/ring02_3.tga", "models/weaphits/ring02_4.tga"};

std::string Lines(const std::vector<vexlume::Finding>& findings) {
    std::string text;
    for (const vexlume::Finding& f : findings) text += vexlume::FindingLine(f) + "\n";
    return text;
}

// Each installed template opens and passes the Game Check without an
// error, its every texture found, in OpenArena's data and in a folder of
// Quake III's names.
TEST(TemplateGallery, EveryTemplatePassesTheGameCheckInBothGames) {
    ASSERT_TRUE(QFileInfo(kOpenArena).isDir())
        << "OpenArena's data is missing: scripts/install-deps installs openarena-data";
    GameFolder quake3;
    std::map<std::string, QByteArray> pak0;
    for (const char* name : kQuake3Names) pak0[name] = Picture();
    quake3.Archive("pak0.pk3", pak0);
    const std::vector<std::vector<std::string>> games = {
        {kOpenArena}, {QFile::encodeName(quake3.Path()).toStdString()}};

    const QString folder = installed::TemplateFolder();
    ASSERT_FALSE(vexlume::EffectTemplates().empty());
    for (const vexlume::EffectTemplate& t : vexlume::EffectTemplates()) {
        const std::string path = QFile::encodeName(folder).toStdString() + "/" + t.file;
        EffectDocument doc;
        const FileDocument::Result opened = doc.OpenDocumentFile(path);
        ASSERT_TRUE(opened.ok) << opened.message;
        EXPECT_EQ(doc.LayerCount(), t.effect.layers.size()) << t.file;
        for (const std::vector<std::string>& game : games) {
            std::vector<vexlume::TextureFacts> textures;
            for (const vexlume::Layer& layer : doc.GetEffect().layers) {
                textures.push_back(
                    vexlume::TextureFactsOf(game, vexlume::FirstFrame(layer.emitter)));
                EXPECT_TRUE(textures.back().found && !textures.back().refused)
                    << t.file << " in " << game.front() << ": " << textures.back().problem;
            }
            const std::vector<vexlume::Finding> findings = vexlume::CheckEffect(
                doc.GetEffect(), OrbitCamera(), textures, vexlume::CheckSettings{});
            EXPECT_FALSE(vexlume::HasError(findings)) << t.file << " in " << game.front() << ":\n"
                                                      << Lines(findings);
        }
    }
}

// The share of pixels that differ by more than a few levels.
double Differing(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size()) return 1.0;
    int differ = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                12)
                ++differ;
        }
    return static_cast<double>(differ) / (x.width() * x.height());
}

// The gallery lists every template with its name and description and
// draws its thumbnail's whole loop; the particles move from frame to frame
// (the grid alone would stand still).
TEST(TemplateGallery, DrawsEveryTemplatesThumbnailMoving) {
    TemplateGallery gallery(nullptr, installed::TemplateFolder(), {kOpenArena});
    const auto& templates = vexlume::EffectTemplates();
    ASSERT_EQ(gallery.Count(), static_cast<int>(templates.size()));
    auto* list = gallery.findChild<QListWidget*>("templateList");
    ASSERT_NE(list, nullptr);
    gallery.DrawAllThumbnails();
    for (int row = 0; row < gallery.Count(); ++row) {
        const vexlume::EffectTemplate& t = templates[static_cast<std::size_t>(row)];
        EXPECT_EQ(list->item(row)->text(), QString::fromStdString(t.name + "\n" + t.description));
        EXPECT_TRUE(gallery.PathAt(row).endsWith("/" + QString::fromStdString(t.file)));
        ASSERT_EQ(gallery.FramesDrawn(row), TemplateGallery::kFrames) << t.file;
        const QList<QPixmap>& frames = gallery.Frames(row);
        EXPECT_EQ(frames.front().size(),
                  QSize(TemplateGallery::kThumbnailWidth, TemplateGallery::kThumbnailHeight));
        const double moved =
            Differing(frames.front().toImage(), frames[TemplateGallery::kFrames / 2].toImage());
        EXPECT_GT(moved, 0.003) << t.file;
    }
}

// A folder without the templates says so, and offers nothing to open.
TEST(TemplateGallery, SaysWhenTheTemplatesAreMissing) {
    vexlume::test::TempDir empty;
    TemplateGallery gallery(nullptr, QString::fromStdString(empty.path().string()), {});
    EXPECT_EQ(gallery.Count(), 0);
    auto* status = gallery.findChild<QLabel*>("galleryStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().startsWith("No ready effects were found in " +
                                          QString::fromStdString(empty.path().string())))
        << status->text().toStdString();
    EXPECT_FALSE(gallery.findChild<QPushButton*>("openButton")->isEnabled());
}

}  // namespace
