// Pictures and animations of the preview: written by the command line and
// by File > Export, read back with libwebp's own decoder.
#include "desktop/animation/animation_export.h"
#include "effect_fixtures.h"

#include <gtest/gtest.h>
#include <webp/demux.h>

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <map>

#include "core/document/particle_doc.h"
#include "desktop/animation/picture_commands.h"
#include "desktop/app/main_frame.h"
#include "desktop/app/particle_app.h"
#include "desktop/fake_ui_services.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/resources/command_ids.h"
#include "desktop/settings/settings.h"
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
        EffectDocument doc;
        doc.OnNewDocument();
        {
            vexlume::Emitter emitter = doc.Params();
            emitter.spread[EmitSpeed] = 30.0f;
            // A texture of the game's data: a missing one would show the
            // brush's still face instead of the moving sprites.
            emitter.texture = "gfx/misc/flare.jpg";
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

// Frames that were there before a numbered-frames render that fails stay
// byte for byte, whatever stops it: a later frame that cannot be written,
// a full disk, an interrupt. No new frame and no temporary file is left.
class FramesKeptTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        std::filesystem::create_directories(dir / "shots");
        for (int k = 0; k < 10; ++k)
            vexlume::test::WriteBytes(dir / ("shots/f0" + std::to_string(k) + ".png"),
                                      "the old frame " + std::to_string(k));
    }
    std::map<std::string, std::string> Shots() const {
        std::map<std::string, std::string> shots;
        for (const std::string& name : vexlume::test::ListFolder(dir / "shots"))
            shots[name] = std::filesystem::is_directory(dir / ("shots/" + name))
                              ? "(a folder)"
                              : ReadBytes(dir / ("shots/" + name));
        return shots;
    }
    // Twenty frames: the old ten are replaced, ten more are new.
    const std::vector<std::string> kFrames = {
        "-render", "shots/f%02d.png", "-duration", "2",       "-fps",
        "10",      "-size",           "160x120",   "-outline"};
};

TEST_F(FramesKeptTest, AFrameThatCannotBeWritten) {
    std::filesystem::remove(dir / "shots/f05.png");
    std::filesystem::create_directory(dir / "shots/f05.png");
    const auto before = Shots();
    const auto r = Vexlume(kFrames);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("vexlume: File writing failed. Access to " + (dir / "shots/f05.png") +
                         " was denied.\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Shots(), before);
}

TEST_F(FramesKeptTest, AFullDisk) {
    const auto before = Shots();
    // Under a file-size limit no frame can be written whole (a full disk at
    // a later frame is file_group_test's).
    const auto r = RunProcess(VEXLUME_EXECUTABLE,
                              {"fx.vxl", "-render", "shots/f%02d.png", "-duration", "2", "-fps",
                               "10", "-size", "800x600"},
                              dir.path().string(), {{"XDG_CONFIG_HOME", dir / "config"}}, 1000);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(
        r.err.find("vexlume: File writing failed. Disk full while accessing " + (dir / "shots/f")),
        std::string::npos)
        << r.err;
    EXPECT_EQ(Shots(), before);
}

TEST_F(FramesKeptTest, AnInterrupt) {
    const auto before = Shots();
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            for (int s : {SIGINT, SIGTERM}) ::signal(s, SIG_DFL);
            ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
            // 500 frames: time to be interrupted.
            ::execl(VEXLUME_EXECUTABLE, VEXLUME_EXECUTABLE, "fx.vxl", "-render", "shots/f%02d.png",
                    "-duration", "20", "-fps", "25", "-size", "160x120", "-outline", nullptr);
            ::_exit(127);
        }
        // Interrupted once a few frames are written aside.
        int aside = 0;
        for (int i = 0; i < 20000 && aside < 3; ++i) {
            aside = 0;
            for (const std::string& name : vexlume::test::ListFolder(dir / "shots"))
                aside += name.rfind(".vexlume-", 0) == 0 ? 1 : 0;
            if (aside < 3) ::usleep(1000);
        }
        ASSERT_GE(aside, 3) << "no frame was written";
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Shots(), before);
    }
}

// An animation names a texture it cannot show as a picture does.
TEST_F(AnimationTest, AMissingTextureIsNamedForAnimationsToo) {
    EffectDocument doc;
    doc.OnNewDocument();
    vexlume::test::Edit(doc)->texture = "textures/vx/none.tga";
    ASSERT_TRUE(doc.SaveDocument(dir / "fx.vxl").ok);
    std::filesystem::create_directories(dir / "game/textures");
    const std::vector<std::string> where = {"-gamedir", dir / "game", "-size", "80x60"};
    auto picture = where;
    picture.insert(picture.begin(), {"-render", "still.png"});
    const auto still = Vexlume(picture);
    ASSERT_EQ(still.status, 0) << still.err;
    ASSERT_NE(still.err.find("textures/vx/none.tga"), std::string::npos) << still.err;
    for (const char* path : {"a.webp", "f%d.png"}) {
        auto animation = where;
        animation.insert(animation.begin(), {"-render", path, "-duration", "0.2", "-fps", "10"});
        const auto r = Vexlume(animation);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, still.err) << path;
    }
}

class ExportAnimationTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Settings::SetWindow({}, {}, true);
        Settings::SetGameView(false);
        const std::string file = dir / "fx.vxl";
        const char* args[] = {"vexlume", file.c_str()};
        CommandLineInfo info;
        info.ParseCommandLine(2, args);
        ASSERT_EQ(app.InitInstance(info), 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()));
        // The preview comes after the window's first frame.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()->View()));
    }
    vexlume::test::FakeUiServices ui;
    EditorApp app;
};

// File > Export > Picture: the window's moment, camera and size, the same
// pixels as -render gives for them.
TEST_F(ExportAnimationTest, ThePictureIsTheWindowsMoment) {
    MainWindow& frame = *app.MainFrame();
    frame.View()->SetPlaying(false);
    frame.View()->Clock().Seek(1.5f);
    frame.View()->Camera().yaw = 20.0f;
    ui.paths = {QString::fromStdString(dir / "pic.png")};
    frame.Action(CommandExportPicture)->trigger();
    EXPECT_EQ(ui.lastTitle, "Export Picture");
    const QImage picture(QString::fromStdString(dir / "pic.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(frame.View()->viewWidth, frame.View()->viewHeight));
    const std::string size =
        std::to_string(frame.View()->viewWidth) + "x" + std::to_string(frame.View()->viewHeight);
    const auto r = Vexlume(
        {"-render", "cli.png", "-time", "1.5", "-size", size, "-camera", "20,-40,90", "-outline"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        picture.convertToFormat(QImage::Format_RGB888),
        QImage(QString::fromStdString(dir / "cli.png")).convertToFormat(QImage::Format_RGB888));
}

// A cancelled animation leaves nothing behind: no WebP file, no numbered
// frame (the frames written so far were written aside).
TEST_F(ExportAnimationTest, CancelLeavesNothingBehind) {
    MainWindow& frame = *app.MainFrame();
    for (bool numbered : {false, true}) {
        QAction* animation = frame.Action(CommandExportAnimation);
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
