// The Game View on a real X display (Xvfb, Mesa's software renderer): what
// the window shows for textures, blends and missing files, and -render.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "core/document/particle_doc.h"
#include "desktop/pixels.h"
#include "desktop/preview/game_folder_fixture.h"
#include "desktop/preview/offscreen_preview.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/preview/settled_frame.h"
#include "effect_fixtures.h"
#include "process_runner.h"

namespace {

using vexlume::test::Edit;
using vexlume::test::Filled;
using vexlume::test::GameFolder;
using vexlume::test::SetParticles;
using vexlume::test::TgaOf;

constexpr QRgb kBackground = 0x666666;  // (102, 102, 102)

// A 64-pixel image: red at the top left, green at the top right, blue at
// the bottom left, white at the bottom right.
QImage Quadrants() {
    QImage image(64, 64, QImage::Format_RGBA8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixelColor(
                x, y, y < 32 ? (x < 32 ? Qt::red : Qt::green) : (x < 32 ? Qt::blue : Qt::white));
    return image;
}

class GameViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Archive("pak0.pk3", {{"textures/vx/quad.tga", TgaOf(Quadrants(), true)},
                                  {"textures/vx/flat.tga", TgaOf(Filled(QColor(200, 100, 50)))}});
        doc.OnNewDocument();
        Edit(doc)->particleCount = 0;
        SetParticles(doc, {});
    }

    // A particle standing at the emitter for the test's length (the clock
    // is stopped too).
    void AddStill() {
        Particle p;
        p.value[EmitLife] = 1e7f;
        p.value[EmitSpawnTime] = 0.5f;
        for (int k = 0; k < 3; ++k) p.tweenStart[k] = p.tweenEnd[k] = 1;
        ParticleArray particles = doc.Particles();
        particles.push_back(p);
        Edit(doc)->particleCount = static_cast<int>(particles.size());
        SetParticles(doc, particles);
    }

    // Every particle's brightness and opacity, from birth to death.
    void SetLook(float brightness, float opacity) {
        ParticleArray particles = doc.Particles();
        for (Particle& p : particles) {
            p.tweenStart[TweenBrightness] = p.tweenEnd[TweenBrightness] = brightness;
            p.tweenStart[TweenOpacity] = p.tweenEnd[TweenOpacity] = opacity;
        }
        SetParticles(doc, particles);
    }

    // The preview's clock at `seconds`, standing there.
    void SetTime(float seconds) {
        time = seconds;
        if (view) view->Clock().Seek(seconds);
    }

    // The window looking straight down on the emitter.
    void Show(int width, int height, bool gameView = true) {
        view = std::make_unique<PreviewFrame>(doc, false);
        // The clock stands still at the test's time; frames are drawn on
        // every tick of the timer all the same.
        view->Clock().Pause();
        view->Clock().Seek(time);
        view->SetGameFolders({game.Path().toStdString()});
        view->SetGameView(gameView);
        view->onTextureProblem = [this](const QString& problem) { reported = problem; };
        view->Camera().pitch = -90;
        view->resize(width, height);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // A frame that had every texture it asked for.
    QImage Frame() {
        vexlume::test::DrawSettled(*view);
        return view->grabFramebuffer();
    }

    GameFolder game;
    EffectDocument doc;
    float time = 0.0f;  // where the preview's clock stands
    std::unique_ptr<PreviewFrame> view;
    QString reported;
};

// The image upright, each quadrant in its place; the square 128 units wide
// against the grid's 100-unit spacing.
TEST_F(GameViewTest, TheTextureShowsUprightAt128Units) {
    Edit(doc)->texture = "textures/vx/quad.tga";
    Edit(doc)->blend = "blend";
    AddStill();
    Show(600, 600);
    const QImage image = Frame();
    EXPECT_EQ(image.pixel(260, 260) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(340, 260) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image.pixel(260, 340) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(340, 340) & 0xFFFFFF, 0xFFFFFFu);

    // The square's width along a row through it.
    int left = -1;
    int right = -1;
    for (int x = 0; x < image.width(); ++x) {
        if ((image.pixel(x, 260) & 0xFFFFFF) == 0xFF0000u ||
            (image.pixel(x, 260) & 0xFFFFFF) == 0x00FF00u) {
            if (left < 0) left = x;
            right = x;
        }
    }
    // The grid lines crossing a row above it.
    std::vector<int> lines;
    for (int x = 0; x < image.width(); ++x)
        if (qRed(image.pixel(x, 100)) >= 120 && qRed(image.pixel(x, 100)) <= 136)
            lines.push_back(x);
    ASSERT_GE(lines.size(), 3u);
    const double spacing = double(lines.back() - lines.front()) / double(lines.size() - 1);
    EXPECT_NEAR(spacing, 125.0, 1.0);
    EXPECT_NEAR((right - left + 1) / spacing, 1.28, 0.02);
    EXPECT_EQ(reported, "");
}

// Each blend as the game makes it, over the grey background: the texture
// is (200, 100, 50).
TEST_F(GameViewTest, BlendsAsTheGameMakesThem) {
    const struct {
        const char* blend;
        float brightness, opacity;
        int r, g, b;
    } cases[] = {
        {"add", 1, 1, 255, 202, 152},                  // brightens
        {"ADD", 0.5f, 1, 202, 152, 127},               // brightness scales the texture
        {"filter", 1, 1, 80, 40, 20},                  // darkens
        {"blend", 1, 0.5f, 151, 101, 76},              // mixes by alpha
        {"blend", 1, 0, 102, 102, 102},                // fully faded
        {"GL_ONE GL_ZERO", 1, 1, 200, 100, 50},        // two factors as they stand
        {"GL_ONE GL_NOSUCH", 0.5f, 1, 202, 152, 127},  // an unknown factor is GL_ONE
        {"nosuch", 1, 0.5f, 200, 100, 50},             // a lone unknown word: drawn opaque
    };
    Edit(doc)->texture = "textures/vx/flat.tga";
    AddStill();
    Show(200, 200);
    for (const auto& c : cases) {
        Edit(doc)->blend = c.blend;
        SetLook(c.brightness, c.opacity);
        // Inside the square, off the grid's lines.
        const QRgb pixel = Frame().pixel(110, 112);
        EXPECT_NEAR(qRed(pixel), c.r, 2) << c.blend << " " << c.opacity;
        EXPECT_NEAR(qGreen(pixel), c.g, 2) << c.blend << " " << c.opacity;
        EXPECT_NEAR(qBlue(pixel), c.b, 2) << c.blend << " " << c.opacity;
    }
}

// Another texture named (as Properties > Apply does) shows at the next
// frame; the one before is kept for when it is named again.
TEST_F(GameViewTest, ANewTextureNameShowsTheNewTexture) {
    Edit(doc)->texture = "textures/vx/flat.tga";
    Edit(doc)->blend = "GL_ONE GL_ZERO";
    AddStill();
    Show(200, 200);
    EXPECT_EQ(Frame().pixel(110, 112) & 0xFFFFFF, 0xC86432u);  // (200, 100, 50)
    Edit(doc)->texture = "textures/vx/quad.tga";
    EXPECT_EQ(Frame().pixel(110, 112) & 0xFFFFFF, 0xFFFFFFu);  // the white quarter
    Edit(doc)->texture = "textures/vx/flat.tga";
    EXPECT_EQ(Frame().pixel(110, 112) & 0xFFFFFF, 0xC86432u);
}

// Without its image the game drops the particles' shaders for its default
// one: each brush's face as it stands in the map (128 units square at the
// emitter, facing the map's +y), opaque, hidden from behind, with the
// engine's default picture: dark grey (32) inside a white frame a sixteenth
// of the face wide.
TEST_F(GameViewTest, AMissingTextureShowsWhatTheGameShowsAndIsReported) {
    Edit(doc)->texture = "textures/vx/none.tga";
    Edit(doc)->blend = "blend";
    AddStill();
    Show(600, 600);
    // From the +y side, level: the face is 160 pixels square here.
    view->Camera().pitch = 0;
    view->Camera().yaw = 180;
    const QImage image = Frame();
    EXPECT_EQ(image.pixel(300, 260) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(image.pixel(340, 340) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(image.pixel(224, 260) & 0xFFFFFF, 0xFFFFFFu);  // the frame, left
    EXPECT_EQ(image.pixel(300, 224) & 0xFFFFFF, 0xFFFFFFu);  // and top
    EXPECT_EQ(image.pixel(100, 260) & 0xFFFFFF, kBackground);
    // From behind, nothing.
    view->Camera().yaw = 0;
    EXPECT_EQ(Frame().pixel(300, 260) & 0xFFFFFF, kBackground);
    EXPECT_EQ(reported, "Missing texture textures/vx/none.tga: not found in " + game.Path());
    // The outline view has nothing to report; back in the Game View, the
    // missing texture is told again.
    view->SetGameView(false);
    Frame();
    EXPECT_EQ(reported, "");
    view->SetGameView(true);
    Frame();
    EXPECT_EQ(reported, "Missing texture textures/vx/none.tga: not found in " + game.Path());

    // Found after all (the folder chosen again reads anew): the report ends.
    game.Archive("pak1.pk3", {{"textures/vx/none.tga", TgaOf(Quadrants())}});
    view->SetGameFolders({game.Path().toStdString()});
    EXPECT_EQ(Frame().pixel(260, 260) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(reported, "");
}

TEST_F(GameViewTest, SwitchingBackGivesTheOutlineViewsPixels) {
    doc.SeedGenerator(7);
    Edit(doc)->particleCount = 300;
    doc.GenerateParticles();
    SetTime(1.5f);
    Edit(doc)->texture = "textures/vx/quad.tga";
    Show(320, 240, false);
    view->Camera().pitch = -30;
    view->Camera().yaw = 20;
    const QImage outline = Frame();
    view->SetGameView(true);
    const QImage game = Frame();
    EXPECT_NE(game, outline);
    view->SetGameView(false);
    EXPECT_EQ(Frame(), outline);
}

// -render draws what the window shows at that clock time, size and camera.
TEST_F(GameViewTest, RenderGivesTheWindowsPixels) {
    vexlume::test::TempDir dir;
    {
        EffectDocument saved;
        saved.OnNewDocument();
        Edit(saved)->particleCount = 40;
        Edit(saved)->spread[EmitSpeed] = 60;
        Edit(saved)->base[EmitRotation] = 45;
        Edit(saved)->texture = "textures/vx/quad.tga";
        Edit(saved)->blend = "blend";
        ASSERT_TRUE(saved.SaveDocument(dir / "fx.vxl").ok);
    }
    for (const bool outline : {false, true}) {
        // The program draws its particles from the generator's start state.
        doc.SeedGenerator(1);
        ASSERT_TRUE(doc.OpenDocumentFile(dir / "fx.vxl").ok);
        SetTime(1.25f);
        Show(320, 240, !outline);
        view->Camera().yaw = 30;
        view->Camera().pitch = -20;
        view->Camera().fov = 70;
        // Looking at a point beside the emitter, as after a pan.
        view->Camera().centre[0] = 40;
        view->Camera().centre[1] = -10;
        view->Camera().centre[2] = 25;
        const QImage window = Frame().convertToFormat(QImage::Format_RGB888);

        std::vector<std::string> args = {"fx.vxl",
                                         "-render",
                                         "out.png",
                                         "-time",
                                         "1.25",
                                         "-size",
                                         "320x240",
                                         "-camera",
                                         "30,-20,70,40,-10,25",
                                         "-gamedir",
                                         game.Path().toStdString()};
        if (outline) args.push_back("-outline");
        const vexlume::test::ProcessResult r = vexlume::test::RunProcess(
            VEXLUME_EXECUTABLE, args, dir.path().string(), {{"XDG_CONFIG_HOME", dir / "config"}});
        ASSERT_EQ(r.status, 0) << r.err;
        const QImage rendered =
            QImage(QString::fromStdString(dir / "out.png")).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(rendered.size(), window.size());
        // Mesa turns a colour of exactly one half (the grid's grey) into 127
        // or 128 depending on the pixel format: the window's and the
        // picture's differ there by one level on a few pixels, nowhere else.
        int rounded = 0;
        for (int y = 0; y < window.height(); ++y) {
            for (int x = 0; x < window.width(); ++x) {
                const QRgb a = rendered.pixel(x, y);
                const QRgb b = window.pixel(x, y);
                if (a == b) continue;
                ++rounded;
                EXPECT_LE(std::abs(qRed(a) - qRed(b)), 1) << x << "," << y;
                EXPECT_LE(std::abs(qGreen(a) - qGreen(b)), 1) << x << "," << y;
                EXPECT_LE(std::abs(qBlue(a) - qBlue(b)), 1) << x << "," << y;
            }
        }
        EXPECT_LT(rounded, window.width() * window.height() / 200)
            << (outline ? "outline" : "game view");
        view.reset();
    }
}

// A texture -render cannot find is named on standard error; the picture,
// with the placeholder, is written all the same. "-" writes it to standard
// output.
TEST_F(GameViewTest, RenderNamesAMissingTextureAndWritesToStandardOutput) {
    vexlume::test::TempDir dir;
    {
        EffectDocument saved;
        saved.OnNewDocument();
        Edit(saved)->texture = "textures/vx/none.tga";
        ASSERT_TRUE(saved.SaveDocument(dir / "fx.vxl").ok);
    }
    const std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", dir / "config"}};
    vexlume::test::ProcessResult r = vexlume::test::RunProcess(
        VEXLUME_EXECUTABLE,
        {"fx.vxl", "-render", "out.png", "-size", "64x48", "-gamedir", game.Path().toStdString()},
        dir.path().string(), env);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("vexlume: Missing texture textures/vx/none.tga: not found in " +
                         game.Path().toStdString() + " and /usr/share/games/openarena/baseoa\n"),
              std::string::npos)
        << r.err;
    const QImage file(QString::fromStdString(dir / "out.png"));
    EXPECT_EQ(file.size(), QSize(64, 48));

    // What the game shows instead, as the window shows it (see above).
    r = vexlume::test::RunProcess(VEXLUME_EXECUTABLE,
                                  {"fx.vxl", "-render", "face.png", "-size", "600x600", "-camera",
                                   "180,0,90", "-gamedir", game.Path().toStdString()},
                                  dir.path().string(), env);
    EXPECT_EQ(r.status, 0);
    const QImage face(QString::fromStdString(dir / "face.png"));
    EXPECT_EQ(face.pixel(300, 260) & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(face.pixel(224, 260) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(face.pixel(100, 260) & 0xFFFFFF, kBackground);

    r = vexlume::test::RunProcess(
        VEXLUME_EXECUTABLE,
        {"fx.vxl", "-render", "-", "-size", "64x48", "-gamedir", game.Path().toStdString()},
        dir.path().string(), env);
    EXPECT_EQ(r.status, 0);
    const QImage piped =
        QImage::fromData(QByteArray(r.out.data(), static_cast<qsizetype>(r.out.size())), "png");
    EXPECT_EQ(piped.convertToFormat(QImage::Format_RGB888),
              file.convertToFormat(QImage::Format_RGB888));
}

}  // namespace

namespace {

// Each shape of the brightness at chosen times of a four-second life, as
// the renderer's tables give it and cuts it to bytes: the texture's red
// (200) times the grey byte. Smooth in and out peaks at 254, not 255: its
// table's quarter is a little past 90 degrees.
TEST_F(GameViewTest, EachShapeAtChosenTimes) {
    const struct {
        vexlume::TweenShape shape;
        int grey[4];  // at 0, 1, 2 and 3.996 s
    } cases[] = {
        {vexlume::TweenShape::Line, {0, 63, 127, 254}},
        {vexlume::TweenShape::InAndOut, {0, 127, 255, 0}},
        {vexlume::TweenShape::SmoothInAndOut, {0, 127, 254, 0}},
        {vexlume::TweenShape::Step, {0, 0, 255, 255}},
    };
    const double times[4] = {0.0, 1.0, 2.0, 3.996};
    Edit(doc)->texture = "textures/vx/flat.tga";
    Edit(doc)->blend = "GL_ONE GL_ZERO";
    AddStill();
    Particle p = doc.Particles()[0];
    p.value[EmitLife] = 4.0f;
    p.value[EmitSpawnTime] = 0.0f;
    p.move = Vector3(0, 0, 0);
    p.tweenStart[TweenBrightness] = 0.0f;
    p.tweenEnd[TweenBrightness] = 1.0f;
    SetParticles(doc, {p});
    Show(200, 200);
    for (const auto& c : cases) {
        Edit(doc)->tweenShape[TweenBrightness] = c.shape;
        for (int k = 0; k < 4; ++k) {
            SetTime(static_cast<float>(times[k]));
            const QRgb pixel = Frame().pixel(100, 100);
            EXPECT_NEAR(qRed(pixel), 200 * c.grey[k] / 255.0, 1.0)
                << vexlume::TweenShapeName(c.shape) << " at " << times[k];
        }
    }
}

// Opaque squares hide what is behind them, as the engine's depth buffer
// does, whatever the order they are drawn in; blended squares hide
// nothing. Looking straight down on three layers: a glow (add, a texture of
// (200, 100, 50) at half brightness) listed first but drawn last, one
// particle above the block and left of the emitter, one below it and
// right; the block (opaque, the four colours) at the emitter; and a plate
// (opaque, the flat texture) under the block, drawn after it.
TEST_F(GameViewTest, OpaqueSquaresHideWhatIsBehindThem) {
    auto still = [](float x, float z) {
        Particle p;
        p.value[EmitLife] = 1e7f;
        p.value[EmitSpawnTime] = 0.5f;
        for (int k = 0; k < 3; ++k) p.tweenStart[k] = p.tweenEnd[k] = 1;
        p.start = Vector3(x, 0, z);
        return p;
    };
    const std::size_t block = doc.AddLayer(0);
    const std::size_t plate = doc.AddLayer(block);
    Edit(doc)->texture = "textures/vx/flat.tga";
    Edit(doc)->blend = "add";
    Particle above = still(-70, 60);
    Particle below = still(70, -60);
    for (Particle* p : {&above, &below})
        p->tweenStart[TweenBrightness] = p->tweenEnd[TweenBrightness] = 0.5f;
    Edit(doc)->particleCount = 2;
    SetParticles(doc, {above, below});
    Edit(doc, block)->texture = "textures/vx/quad.tga";
    Edit(doc, block)->blend = "GL_ONE GL_ZERO";
    Edit(doc, block)->particleCount = 1;
    SetParticles(doc, {still(0, 0)}, block);
    Edit(doc, plate)->texture = "textures/vx/flat.tga";
    Edit(doc, plate)->blend = "GL_ONE GL_ZERO";
    Edit(doc, plate)->particleCount = 1;
    SetParticles(doc, {still(0, -60)}, plate);
    Show(600, 600);
    // 240 units above the emitter, 300 pixels to 240 units: the block
    // spans 220 to 380; the glow above it 76 to 290, the one below 306 to
    // 434. A row through the block's top half, red left and green right.
    auto expectHiding = [](const QImage& image, const char* where) {
        auto expectPixel = [&](int x, int y, int r, int g, int b, const char* what) {
            const QRgb pixel = image.pixel(x, y);
            EXPECT_NEAR(qRed(pixel), r, 2) << where << ": " << what;
            EXPECT_NEAR(qGreen(pixel), g, 2) << where << ": " << what;
            EXPECT_NEAR(qBlue(pixel), b, 2) << where << ": " << what;
        };
        expectPixel(150, 260, 202, 152, 127, "the glow above, over the background");
        expectPixel(260, 260, 255, 50, 25, "the glow above, over the block's red");
        expectPixel(340, 260, 0, 255, 0, "the glow below, hidden by the block's green");
        expectPixel(410, 260, 202, 152, 127, "the glow below, beside the block");
        // The plate, drawn after the block, hidden by it.
        expectPixel(296, 340, 0, 0, 255, "the block's blue over the plate");
        expectPixel(340, 340, 255, 255, 255, "the block's white over the plate");
    };
    expectHiding(Frame(), "window");
    // After frames whose squares stood nearer the eye, and after an outline
    // view's frame, the same: each frame's squares are hidden by its own
    // alone.
    const float distance = view->Camera().distance;
    view->Camera().distance = distance / 2;
    Frame();
    view->Camera().distance = distance;
    view->SetGameView(false);
    Frame();
    view->SetGameView(true);
    expectHiding(Frame(), "window, after nearer frames");

    // Pictures drawn without a window (-render, Export > Picture) do the
    // same: their framebuffer holds depth as the window's does.
    PreviewSettings settings;
    settings.width = 600;
    settings.height = 600;
    settings.camera.pitch = -90;
    settings.gameFolders = {game.Path().toStdString()};
    OffscreenPreview offscreen(settings);
    ASSERT_TRUE(offscreen.Ok()) << offscreen.Problem();
    expectHiding(offscreen.Render(doc, time), "picture");
}

// A rising particle seen from the side stands where a particle moving
// straight up by the same height stands, at a quarter and at mid-life.
TEST_F(GameViewTest, ARisingParticleStandsAtItsHeight) {
    Edit(doc)->texture = "textures/vx/quad.tga";
    Edit(doc)->blend = "blend";
    AddStill();
    Particle p = doc.Particles()[0];
    p.value[EmitLife] = 4.0f;
    p.value[EmitSpawnTime] = 0.0f;
    Show(300, 300);
    view->Camera().pitch = 0;
    for (float at : {1.0f, 2.0f}) {
        SetTime(at);
        Edit(doc)->rise = 100.0f;
        p.move = Vector3(0, 0, 0);
        SetParticles(doc, {p});
        const QImage risen = Frame();
        Edit(doc)->rise = 0.0f;
        p.move = Vector3(0, 0, 200);  // half of it at mid-life
        SetParticles(doc, {p});
        const QImage straight = Frame();
        vexlume::test::ExpectSameFrame(risen, straight, "rise at " + std::to_string(at));
        // And not where it was born.
        p.move = Vector3(0, 0, 0);
        SetParticles(doc, {p});
        EXPECT_NE(Frame(), straight) << at;
    }
}

}  // namespace

namespace {

// Texture detail as players set it: the engine halves the picture once at
// r_picmip 1 and twice at 2, each time every pixel the mean of a square of
// four, the bytes summed and cut after the division. Over a 4 by 4
// picture whose top left square is four colours and the rest one colour
// C = (20, 200, 60):
// - full: the top left pixel, (200, 0, 0);
// - reduced: the top left square's mean, (340/4, 160/4, 208/4) = (85, 40, 52);
// - low: that mean and three of C, (145/4, 640/4, 232/4) = (36, 160, 58).
// Looked at within the full picture's first pixel, near the square's top
// left corner (the texture's edge is clamped, so nothing else mixes in).
TEST_F(GameViewTest, TextureDetailDrawsTheEnginesReduction) {
    QImage pattern(4, 4, QImage::Format_RGBA8888);
    pattern.fill(QColor(20, 200, 60));
    pattern.setPixelColor(0, 0, QColor(200, 0, 0));
    pattern.setPixelColor(1, 0, QColor(100, 40, 0));
    pattern.setPixelColor(0, 1, QColor(0, 120, 8));
    pattern.setPixelColor(1, 1, QColor(40, 0, 200));
    GameFolder pictures;
    pictures.Loose("textures/vx/pattern.tga", TgaOf(pattern));
    Edit(doc)->texture = "textures/vx/pattern.tga";
    Edit(doc)->blend = "GL_ONE GL_ZERO";
    AddStill();
    Show(600, 600);
    view->SetGameFolders({pictures.Path().toStdString()});
    const struct {
        int picmip;
        QColor expected;
    } rows[] = {{0, QColor(200, 0, 0)},
                {1, QColor(85, 40, 52)},
                {2, QColor(36, 160, 58)},
                {0, QColor(200, 0, 0)}};
    for (const auto& row : rows) {
        view->Painter().SetPicmip(row.picmip);
        view->update();
        const QColor got = QColor(Frame().pixel(232, 232));
        EXPECT_NEAR(got.red(), row.expected.red(), 2) << row.picmip;
        EXPECT_NEAR(got.green(), row.expected.green(), 2) << row.picmip;
        EXPECT_NEAR(got.blue(), row.expected.blue(), 2) << row.picmip;
    }
}

}  // namespace

namespace {

// A texture rewritten on disk while the Game View runs shows within a
// second or so: a loose file edited in place, then an archive rewritten.
TEST_F(GameViewTest, ATextureRewrittenOnDiskShows) {
    GameFolder pictures;
    pictures.Loose("textures/vx/live.tga", TgaOf(Filled(QColor(200, 0, 0))));
    pictures.Archive("pak0.pk3", {{"textures/vx/packed.tga", TgaOf(Filled(QColor(0, 0, 200)))}});
    Edit(doc)->texture = "textures/vx/live.tga";
    Edit(doc)->blend = "GL_ONE GL_ZERO";
    AddStill();
    Show(300, 300);
    view->SetGameFolders({pictures.Path().toStdString()});
    auto colourAt = [this] { return QColor(Frame().pixel(150, 150)); };
    auto waitFor = [&](const QColor& wanted) {
        QColor got;
        // The preview looks at its files' times about twice a second: a
        // busy machine may take several looks to show the change.
        for (int i = 0; i < 400; ++i) {
            got = colourAt();
            if (got == wanted) return got;
            QTest::qWait(50);
        }
        return got;
    };
    EXPECT_EQ(waitFor(QColor(200, 0, 0)), QColor(200, 0, 0));
    pictures.Loose("textures/vx/live.tga", TgaOf(Filled(QColor(0, 200, 0))));
    EXPECT_EQ(waitFor(QColor(0, 200, 0)), QColor(0, 200, 0));

    Edit(doc)->texture = "textures/vx/packed.tga";
    EXPECT_EQ(waitFor(QColor(0, 0, 200)), QColor(0, 0, 200));
    pictures.Archive("pak0.pk3", {{"textures/vx/packed.tga", TgaOf(Filled(QColor(200, 200, 0)))}});
    EXPECT_EQ(waitFor(QColor(200, 200, 0)), QColor(200, 200, 0));
}

// A frame the renderer takes long over (a hundred and fifty squares each
// over the whole window) leaves the window answering while it is drawn: an
// event posted after the frame started is handled before the frame is
// shown, and the frame is shown all the same.
TEST_F(GameViewTest, TheWindowAnswersWhileAFrameIsDrawn) {
    Edit(doc)->texture = "textures/vx/flat.tga";
    Edit(doc)->blend = "blend";
    for (int n = 0; n < 150; ++n) AddStill();
    SetLook(1.0f, 0.5f);
    Show(600, 600);
    view->Camera().fov = 20;  // each square beyond the window's edges
    view->Textures().WaitForReadings();
    for (int i = 0; i < 2000 && view->FramesDrawn() < 1; ++i) QTest::qWait(5);
    for (int i = 0; i < 2000 && !view->FrameInFlight(); ++i) QTest::qWait(1);
    ASSERT_TRUE(view->FrameInFlight());
    const long long shown = view->FramesDrawn();
    bool answered = false;
    bool stillDrawing = false;
    QTimer::singleShot(0, [&] {
        answered = true;
        stillDrawing = view->FrameInFlight() && view->FramesDrawn() == shown;
    });
    for (int i = 0; i < 500 && !answered; ++i) QTest::qWait(1);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(stillDrawing);
    for (int i = 0; i < 2000 && view->FramesDrawn() == shown; ++i) QTest::qWait(5);
    EXPECT_GT(view->FramesDrawn(), shown);
}

}  // namespace
