// Time in the designer's hand: the Playback toolbar over the real preview
// (Xvfb, Mesa's software renderer).
#include "desktop/playback/playback_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/document/particle_doc.h"
#include "core/model/random_generator.h"
#include "desktop/app/main_frame.h"
#include "desktop/app/particle_app.h"
#include "desktop/fake_ui_services.h"
#include "desktop/pixels.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/preview/settled_frame.h"
#include "desktop/resources/command_ids.h"
#include "desktop/resources/toolbar_images.h"
#include "desktop/settings/settings.h"
#include "process_runner.h"
#include "test_support.h"

namespace {

using vexlume::test::TempDir;

// A float as text that reads back as the same float.
std::string Exact(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::SetWindow({}, {}, true);
        Settings::SetGameView(false);
        Settings::SetGameFolder("");
    }
    void TearDown() override { Settings::SetGameView(false); }

    // An effect file of one particle flying along +x at `speed` units a
    // second, born at the emitter at time 0, living long; its arrangement
    // kept, so that -render draws the same particle.
    std::string OneParticle(float speed, float stretch = 8.0f) {
        EffectDocument doc;
        doc.OnNewDocument();
        {
            vexlume::Emitter e = doc.Params();
            e.particleCount = 1;
            e.rotationBase = Vector3(0.0f, 270.0f, 0.0f);  // +Z turned onto the +x axis
            e.rotationSpread = Vector3(0.0f, 0.0f, 0.0f);
            e.base[EmitSpeed] = speed;
            e.base[EmitLife] = 50.0f;
            e.base[EmitSpawnTime] = 0.0f;
            e.spread[EmitSpawnTime] = 0.0f;
            e.tweenStart[TweenStretch] = e.tweenEnd[TweenStretch] = stretch;
            // A texture of the game's data: a missing one would show the
            // brush's still face instead of the moving sprites.
            e.texture = "gfx/misc/flare.jpg";
            doc.SetParams(e);
        }
        doc.SetKeepArrangement(true);
        EXPECT_TRUE(doc.SaveDocument(dir / "one.vxl").ok);
        return dir / "one.vxl";
    }

    MainWindow& Start(const std::string& file) {
        const char* args[] = {"vexlume", file.c_str()};
        CommandLineInfo info;
        info.ParseCommandLine(2, args);
        EXPECT_EQ(app.InitInstance(info), 0);
        MainWindow& frame = *app.MainFrame();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame, 20000));
        // The preview comes after the window's first frame.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.View(), 20000));
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame, 20000));
        return frame;
    }

    // The preview's picture once it has drawn what it shows now.
    QImage Frame(MainWindow& frame) {
        PreviewFrame* view = frame.View();
        vexlume::test::DrawSettled(*view);
        return view->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
    }

    // The window's clock reads `ticks` from now on, not the real time.
    void UseTestTicks(MainWindow& frame) {
        frame.View()->Clock().SetTickSource([this] { return ticks; });
    }
    std::uint32_t ticks = 1000;

    // Looking straight down on the emitter.
    static void LookDown(MainWindow& frame) {
        frame.View()->Camera().pitch = -90.0f;
        frame.View()->Camera().yaw = 0.0f;
        frame.View()->Camera().fov = 90.0f;
    }

    // The mean column of the white pixels of the particle's outline.
    static double ParticleColumn(const QImage& image) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) > 240 && qGreen(image.pixel(x, y)) > 240) {
                    sum += x;
                    ++count;
                }
        return count > 0 ? sum / count : -1.0;
    }

    TempDir dir;
    vexlume::test::FakeUiServices ui;
    EditorApp app;
};

// Paused, the clock stands: a second passes on the clock's tick source and
// the picture and the time are the same, and the timer that draws the
// playing frames is stopped.
TEST_F(PlaybackTest, PausedNothingMovesAndNothingIsDrawn) {
    MainWindow& frame = Start(OneParticle(100.0f));
    UseTestTicks(frame);
    EXPECT_NE(frame.View()->timer, 0);
    QTest::keyClick(&frame, Qt::Key_Space);
    EXPECT_FALSE(frame.View()->Clock().Playing());
    EXPECT_EQ(frame.Action(CommandPlayPause)->text(), "&Play");
    EXPECT_EQ(frame.View()->timer, 0);
    const float time = frame.View()->Clock().Time();
    const QImage first = Frame(frame);
    ticks += 1000;
    frame.View()->Clock().Tick();
    EXPECT_EQ(frame.View()->Clock().Time(), time);
    EXPECT_EQ(Frame(frame), first);
    // Space again plays: the clock moves on with the next tick.
    QTest::keyClick(&frame, Qt::Key_Space);
    EXPECT_TRUE(frame.View()->Clock().Playing());
    EXPECT_NE(frame.View()->timer, 0);
    ticks += 200;
    QTRY_COMPARE(frame.View()->Clock().Time(), time + 0.2f);
}

// Counts the paint events of a widget and of its children.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) {
        widget.installEventFilter(this);
        for (QWidget* child : widget.findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The time field is drawn again only when the time it shows changes: the
// clock's ticks that leave its text as it is (paused, or a tick within the
// same millisecond) cost the window no repaint of the bar.
TEST_F(PlaybackTest, TheTimeFieldIsDrawnAgainOnlyWhenItsTextChanges) {
    MainWindow& frame = Start(OneParticle(10.0f));
    QTest::keyClick(&frame, Qt::Key_Space);  // pause
    PlaybackBar* bar = frame.Playback();
    QDoubleSpinBox* field = bar->TimeField();
    frame.View()->Clock().Seek(1.25f);
    bar->ShowTime();
    Frame(frame);
    QTRY_COMPARE(field->text(), field->textFromValue(1.25) + " s");
    PaintCount count(*field);
    for (int i = 0; i < 5; ++i) {
        bar->ShowTime();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(count.paints, 0);
    // A new time is shown, and drawn.
    frame.View()->Clock().Seek(2.5f);
    bar->ShowTime();
    EXPECT_EQ(field->text(), field->textFromValue(2.5) + " s");
    QTRY_VERIFY(count.paints > 0);
}

// Once the window is up the buttons show their images, the middle one what
// a click will do; the five images are drawn, none blank, no two alike.
TEST_F(PlaybackTest, TheButtonsShowTheirImages) {
    MainWindow& frame = Start(OneParticle(100.0f));
    const auto same = [&](CommandId id, MediaImage image) {
        const QIcon shown = frame.Action(id)->icon();
        return !shown.isNull() &&
               shown.pixmap(16).toImage() == PlaybackImage(image).pixmap(16).toImage();
    };
    QTRY_VERIFY(same(CommandPlayPause, MediaImage::Pause));
    EXPECT_TRUE(same(CommandPlayRestart, MediaImage::Restart));
    EXPECT_TRUE(same(CommandPlayStepBack, MediaImage::StepBack));
    EXPECT_TRUE(same(CommandPlayStepForward, MediaImage::StepForward));
    QTest::keyClick(&frame, Qt::Key_Space);
    EXPECT_TRUE(same(CommandPlayPause, MediaImage::Play));

    std::vector<QImage> images;
    for (MediaImage image : {MediaImage::Restart, MediaImage::StepBack, MediaImage::Play,
                             MediaImage::Pause, MediaImage::StepForward}) {
        const QImage drawn = PlaybackImage(image).pixmap(16).toImage();
        int dark = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) dark += qAlpha(drawn.pixel(x, y)) > 128;
        EXPECT_GT(dark, 30);
        for (const QImage& other : images) EXPECT_NE(drawn, other);
        images.push_back(drawn);
    }
}

// A step moves the clock by one frame of the timer: a particle flying at 500
// units a second moves 10 units, which straight from above at a field of
// view of 90 degrees, 240 units away, in a window 600 pixels high, is
// 10 * 300 / 240 = 12.5 pixels.
TEST_F(PlaybackTest, AStepMovesAParticleBySpeedTimesTwentyMilliseconds) {
    MainWindow& frame = Start(OneParticle(500.0f));
    frame.resize(600, 600 + frame.height() - frame.View()->height());
    QTRY_COMPARE(frame.View()->height(), 600);
    LookDown(frame);
    QTest::keyClick(&frame, Qt::Key_Home);  // restart: paused at 0
    EXPECT_EQ(frame.View()->Clock().Time(), 0.0f);
    const double at0 = ParticleColumn(Frame(frame));
    QTest::keyClick(&frame, Qt::Key_Period);
    EXPECT_FLOAT_EQ(frame.View()->Clock().Time(), 0.02f);
    const double at1 = ParticleColumn(Frame(frame));
    QTest::keyClick(&frame, Qt::Key_Period);
    const double at2 = ParticleColumn(Frame(frame));
    ASSERT_GE(at0, 0.0);
    EXPECT_NEAR(at1 - at0, 12.5, 1.0);
    EXPECT_NEAR(at2 - at1, 12.5, 1.0);
    QTest::keyClick(&frame, Qt::Key_Comma);
    EXPECT_NEAR(ParticleColumn(Frame(frame)), at1, 0.01);
}

// The slider, moved by the user, shows the moment -render draws for that
// time, in both views.
TEST_F(PlaybackTest, TheSliderShowsWhatRenderDrawsAtThatTime) {
    EffectDocument doc;
    doc.OnNewDocument();
    {
        vexlume::Emitter e = doc.Params();
        e.spread[EmitSpeed] = 20.0f;
        e.texture = "gfx/misc/flare.jpg";
        doc.SetParams(e);
    }
    doc.SetKeepArrangement(true);
    ASSERT_TRUE(doc.SaveDocument(dir / "fx.vxl").ok);
    MainWindow& frame = Start(dir / "fx.vxl");
    PlaybackBar* bar = frame.Playback();
    QSlider* slider = bar->Slider();
    for (bool gameView : {false, true}) {
        if (gameView) QTest::keyClick(&frame, Qt::Key_G, Qt::ControlModifier);
        // A click on the slider's groove, then the keys move it.
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Home);
        for (int i = 0; i < 3; ++i) QTest::keyClick(slider, Qt::Key_PageUp);
        EXPECT_FALSE(frame.View()->Clock().Playing());
        const float time = frame.View()->Clock().Time();
        EXPECT_NEAR(time, bar->Span() * slider->value() / 1000.0, 1e-6);
        EXPECT_GT(time, 0.0f);
        const QImage window = Frame(frame);
        const OrbitCamera& camera = frame.View()->Camera();
        std::vector<std::string> args = {
            "fx.vxl",
            "-render",
            "out.png",
            "-time",
            Exact(time),
            "-size",
            std::to_string(window.width()) + "x" + std::to_string(window.height()),
            "-camera",
            Exact(camera.yaw) + "," + Exact(camera.pitch) + "," + Exact(camera.fov)};
        if (!gameView) args.push_back("-outline");
        const auto r = vexlume::test::RunProcess(VEXLUME_EXECUTABLE, args, dir.path().string(),
                                                 {{"XDG_CONFIG_HOME", dir / "config"}});
        ASSERT_EQ(r.status, 0) << r.err;
        vexlume::test::ExpectSameFrame(QImage(QString::fromStdString(dir / "out.png")), window,
                                       gameView ? "game view" : "outline view");
    }
}

// The time field takes any time from 0 on, typed; the slider shows where
// that is in the effect's 50-second cycle (the particle lives 50 seconds).
TEST_F(PlaybackTest, TheTimeFieldGoesToATypedMoment) {
    MainWindow& frame = Start(OneParticle(10.0f));
    QDoubleSpinBox* field = frame.Playback()->TimeField();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "123.5");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(frame.View()->Clock().Playing());
    EXPECT_FLOAT_EQ(frame.View()->Clock().Time(), 123.5f);
    EXPECT_EQ(frame.Playback()->Slider()->value(), 470);  // 23.5 s into the third cycle
}

// At half speed a particle covers half the distance in a measured time.
TEST_F(PlaybackTest, AtHalfSpeedHalfTheDistance) {
    MainWindow& frame = Start(OneParticle(200.0f));
    frame.resize(600, 600 + frame.height() - frame.View()->height());
    QTRY_COMPARE(frame.View()->height(), 600);
    LookDown(frame);
    QComboBox* speed = frame.Playback()->SpeedBox();
    speed->setCurrentIndex(speed->findText(QString::fromUtf8("0.5\u00d7")));
    EXPECT_EQ(frame.View()->Clock().Speed(), 0.5f);
    // The window's clock on a counter of the test's own: 800 ms pass.
    UseTestTicks(frame);
    QTest::keyClick(&frame, Qt::Key_Home);
    const double start = ParticleColumn(Frame(frame));
    QTest::keyClick(&frame, Qt::Key_Space);  // play
    ticks += 800;
    QTRY_VERIFY(frame.View()->Clock().Time() > 0.0f);
    QTest::keyClick(&frame, Qt::Key_Space);  // pause
    EXPECT_FLOAT_EQ(frame.View()->Clock().Time(), 0.4f);
    // 200 units a second at half speed for 0.8 s: 80 units, 1.25 pixels a
    // unit.
    EXPECT_NEAR(ParticleColumn(Frame(frame)) - start, 100.0, 1.0);
    QTest::keyClick(&frame, Qt::Key_BracketRight);
    EXPECT_EQ(frame.View()->Clock().Speed(), 1.0f);
    EXPECT_EQ(speed->currentText(), QString::fromUtf8("1\u00d7"));
}

// Apply, undo and redo leave the time and the play state as they were.
TEST_F(PlaybackTest, EditsKeepTheTimeAndThePlayState) {
    MainWindow& frame = Start(OneParticle(10.0f));
    QTest::keyClick(&frame, Qt::Key_Space);
    frame.View()->Clock().Seek(2.5f);
    frame.Action(CommandEditNewArrangement)->trigger();
    QTest::keyClick(&frame, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&frame, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(frame.View()->Clock().Playing());
    EXPECT_EQ(frame.View()->Clock().Time(), 2.5f);
}

}  // namespace
