// Pictures and animations of the preview: written by the command line and
// by File > Export, read back with libwebp's own decoder.
#include "desktop/animation/animation_export.h"

#include <gtest/gtest.h>
#include <webp/demux.h>

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "core/document/particle_doc.h"
#include "desktop/animation/picture_commands.h"
#include "desktop/app/main_frame.h"
#include "desktop/app/particle_app.h"
#include "desktop/fake_ui_services.h"
#include "desktop/platform/settings.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/resources/command_ids.h"
#include "process_runner.h"
#include "test_support.h"

namespace {

using vexlume::test::ReadBytes;
using vexlume::test::RunProcess;
using vexlume::test::TempDir;

struct DecodedFrame {
    QImage image;
    int timestamp;  // when the frame ends, in milliseconds
};

// Every frame of an animated WebP, as libwebp's decoder gives them.
std::vector<DecodedFrame> DecodeWebp(const std::string& bytes, int& width, int& height) {
    std::vector<DecodedFrame> frames;
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return frames;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    width = static_cast<int>(info.canvas_width);
    height = static_cast<int>(info.canvas_height);
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) break;
        QImage image(pixels, width, height, QImage::Format_RGBA8888);
        frames.push_back({image.convertToFormat(QImage::Format_RGB888), timestamp});
    }
    WebPAnimDecoderDelete(decoder);
    return frames;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        CParticleDoc doc;
        doc.OnNewDocument();
        {
            vexlume::Emitter emitter = doc.Params();
            emitter.m_fSpread[EMIT_SPEED] = 30.0f;
            // A texture of the game's data: a missing one would show the
            // brush's still face instead of the moving sprites.
            emitter.m_strTexture = "gfx/misc/flare.jpg";
            doc.SetParams(emitter);
        }
        doc.SetKeepArrangement(true);
        ASSERT_TRUE(doc.SaveDocument(dir / "fx.vxl").ok);
    }

    vexlume::test::ProcessResult Vexlume(std::vector<std::string> args) {
        args.insert(args.begin(), "fx.vxl");
        return RunProcess(VEXLUME_EXECUTABLE, args, dir.path().string(),
                          {{"XDG_CONFIG_HOME", dir / "config"}});
    }

    QImage Rendered(const std::string& time, bool outline = false) {
        std::vector<std::string> args = {"-render", "still.png", "-time", time, "-size", "160x120"};
        if (outline) args.push_back("-outline");
        const auto r = Vexlume(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return QImage(QString::fromStdString(dir / "still.png"))
            .convertToFormat(QImage::Format_RGB888);
    }

    TempDir dir;
};

// An animated WebP of 0.4 s at 10 frames a second from 1 s: four frames of
// 100 ms, each the picture -render draws at 1, 1.1, 1.2 and 1.3 s, pixel for
// pixel (lossless, the start value).
TEST_F(AnimationTest, AnimatedWebpFramesAreTheRenderedPictures) {
    const auto r = Vexlume(
        {"-render", "fx.webp", "-duration", "0.4", "-fps", "10", "-time", "1", "-size", "160x120"});
    ASSERT_EQ(r.status, 0) << r.err;
    int width = 0;
    int height = 0;
    const auto frames = DecodeWebp(ReadBytes(dir / "fx.webp"), width, height);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    ASSERT_EQ(frames.size(), 4u);
    const char* times[] = {"1", "1.1", "1.2", "1.3"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(frames[k].timestamp, 100 * (k + 1)) << k;
        EXPECT_EQ(frames[k].image, Rendered(times[k])) << k;
    }
    EXPECT_NE(frames[0].image, frames[3].image);
}

// At a quality the frames are close to the pictures, not equal to them.
TEST_F(AnimationTest, AtAQualityTheFramesAreClose) {
    ASSERT_EQ(Vexlume({"-render", "b.webp", "-duration", "0.2", "-fps", "10", "-size", "160x120",
                       "-quality", "50"})
                  .status,
              0);
    int width = 0;
    int height = 0;
    const auto frames = DecodeWebp(ReadBytes(dir / "b.webp"), width, height);
    ASSERT_EQ(frames.size(), 2u);
    const QImage still = Rendered("0");
    double difference = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            difference += std::abs(qGreen(frames[0].image.pixel(x, y)) - qGreen(still.pixel(x, y)));
    EXPECT_LT(difference / (width * height), 4.0);
}

// Numbered PNG pictures: one a frame, named by the pattern.
TEST_F(AnimationTest, NumberedPngFrames) {
    std::filesystem::create_directories(dir / "shots");
    const auto r = Vexlume({"-render", "shots/f%02d.png", "-duration", "0.3", "-fps", "10", "-time",
                            "2", "-size", "160x120", "-outline"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(vexlume::test::ListFolder(dir / "shots"),
              (std::vector<std::string>{"f00.png", "f01.png", "f02.png"}));
    EXPECT_EQ(QImage(QString::fromStdString(dir / "shots/f02.png"))
                  .convertToFormat(QImage::Format_RGB888),
              Rendered("2.2", true));
}

class ExportAnimationTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Settings::SetWindow({}, {}, true);
        Settings::SetGameView(false);
        const std::string file = dir / "fx.vxl";
        const char* args[] = {"vexlume", file.c_str()};
        CEffectCommandLineInfo info;
        info.ParseCommandLine(2, args);
        ASSERT_EQ(app.InitInstance(info), 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()));
    }
    vexlume::test::FakeUiServices ui;
    CParticleApp app;
};

// File > Export > Picture: the window's moment, camera and size, the same
// pixels as -render gives for them.
TEST_F(ExportAnimationTest, ThePictureIsTheWindowsMoment) {
    CMainFrame& frame = *app.MainFrame();
    frame.View()->SetPlaying(false);
    frame.View()->Clock().Seek(1.5f);
    frame.View()->Camera().m_fYaw = 20.0f;
    ui.paths = {QString::fromStdString(dir / "pic.png")};
    frame.Action(ID_EXPORT_PICTURE)->trigger();
    EXPECT_EQ(ui.lastTitle, "Export Picture");
    const QImage picture(QString::fromStdString(dir / "pic.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(frame.View()->m_cx, frame.View()->m_cy));
    const std::string size =
        std::to_string(frame.View()->m_cx) + "x" + std::to_string(frame.View()->m_cy);
    const auto r = Vexlume(
        {"-render", "cli.png", "-time", "1.5", "-size", size, "-camera", "20,-40,90", "-outline"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        picture.convertToFormat(QImage::Format_RGB888),
        QImage(QString::fromStdString(dir / "cli.png")).convertToFormat(QImage::Format_RGB888));
}

// A cancelled animation leaves nothing behind: no WebP file, none of the
// numbered frames written so far.
TEST_F(ExportAnimationTest, CancelLeavesNothingBehind) {
    CMainFrame& frame = *app.MainFrame();
    for (bool numbered : {false, true}) {
        QAction* animation = frame.Action(ID_EXPORT_ANIMATION);
        std::filesystem::create_directories(dir / "out");
        ui.paths = {QString::fromStdString(numbered ? dir / "out/frame.png" : dir / "out/a.webp")};
        bool sawProgress = false;
        app.PictureCommandsForTest().SetProgressDelay(0);
        app.PictureCommandsForTest().SetDialogRunner([&](AnimationDlg& dialog) {
            dialog.DurationField()->setValue(20.0);  // 500 frames: time to cancel
            dialog.FormatBox()->setCurrentIndex(numbered ? 1 : 0);
            return true;
        });
        QTimer::singleShot(100, [&] {
            auto* progress = frame.findChild<QProgressDialog*>("progress");
            sawProgress = progress != nullptr && progress->isVisible();
            if (progress) QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        });
        animation->trigger();
        EXPECT_TRUE(sawProgress) << numbered;
        EXPECT_EQ(vexlume::test::ListFolder(dir / "out"), std::vector<std::string>{}) << numbered;
        EXPECT_TRUE(ui.messages.empty());
    }
}

}  // namespace
