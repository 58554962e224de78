// The real preview widget on a real X display (Xvfb, Mesa's software
// renderer): mouse input and the pixels it draws.
#include "desktop/preview/particle_view_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <cstdint>

#include "core/document/particle_doc.h"
#include "core/gamefs/texture_lookup.h"
#include "core/preview/recording_sink.h"
#include "core/preview/scene.h"
#include "desktop/preview/gl_scene_sink.h"
#include "desktop/preview/plain_gl_sink.h"
#include "desktop/preview/preview_painter.h"
#include "effect_fixtures.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <QOpenGLWindow>

namespace {

using vexlume::test::RecordingSink;

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.OnNewDocument();
        view = std::make_unique<PreviewFrame>(doc, false);
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void Move(int x, int y, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, y), view->mapToGlobal(QPointF(x, y)),
                          Qt::NoButton, buttons, modifiers);
        QApplication::sendEvent(view.get(), &event);
    }

    void Wheel(int eighths, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(200, 150);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &event);
    }

    EffectDocument doc;
    std::unique_ptr<PreviewFrame> view;
};

TEST_F(PreviewTest, NewViewStartsAtTheDefaultCamera) {
    EXPECT_EQ(view->Camera().yaw, 0.0f);
    EXPECT_EQ(view->Camera().pitch, -40.0f);
    EXPECT_EQ(view->Camera().fov, 90.0f);
    EXPECT_NE(view->timer, 0);
}

TEST_F(PreviewTest, MouseOrbitsZoomsAndResets) {
    struct Step {
        int x, y;
        Qt::MouseButtons buttons;
        float yaw, pitch, fov;
    } steps[] = {
        {100, 100, Qt::NoButton, 0, -40, 90},  // only the point moves
        {279, 100, Qt::LeftButton, 179, -40, 90},
        {284, 100, Qt::LeftButton, -180, -40, 90},  // wraps, not -176
        {284, 160, Qt::LeftButton, -180, -90, 90},  // pitch stops straight down
        {284, -40, Qt::LeftButton, -180, 90, 90},
        {284, 60, Qt::RightButton, -180, 90, 160},  // zoom out to the limit
        {284, -140, Qt::RightButton, -180, 90, 10},
        {290, -130, Qt::LeftButton | Qt::RightButton, -174, 80, 10},  // both: orbit only
        {500, 500, Qt::NoButton, -174, 80, 10},
    };
    for (const Step& s : steps) {
        Move(s.x, s.y, s.buttons);
        EXPECT_EQ(view->Camera().yaw, s.yaw) << s.x << "," << s.y;
        EXPECT_EQ(view->Camera().pitch, s.pitch) << s.x << "," << s.y;
        EXPECT_EQ(view->Camera().fov, s.fov) << s.x << "," << s.y;
    }
    QTest::mouseDClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(view->Camera().yaw, 0.0f);
    EXPECT_EQ(view->Camera().pitch, -40.0f);
    EXPECT_EQ(view->Camera().fov, 90.0f);
}

// The wheel moves the eye nearer (a notch: the distance over 1.2) or
// farther, within 16 and 8000 units; with Ctrl it zooms 5 degrees a notch.
// The middle button, or Shift with the left, pans (in a view 300 pixels
// high at 90 degrees and 240 units away a pixel is 1.6 units); the
// double-click resets all of it.
TEST_F(PreviewTest, WheelZoomsAndMiddleDragPans) {
    const float start = view->Camera().distance;
    ASSERT_EQ(start, 240.0f);
    Wheel(120);
    EXPECT_NEAR(view->Camera().distance, 200.0f, 1e-3);
    EXPECT_EQ(view->Camera().fov, 90.0f);
    Wheel(-240);
    EXPECT_NEAR(view->Camera().distance, 288.0f, 1e-3);
    Wheel(120 * 40);
    EXPECT_EQ(view->Camera().distance, 16.0f);
    Wheel(-120 * 80);
    EXPECT_EQ(view->Camera().distance, 8000.0f);
    view->Camera().distance = start;

    Wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view->Camera().fov, 85.0f);
    Wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(view->Camera().fov, 95.0f);
    Wheel(-120 * 30, Qt::ControlModifier);
    EXPECT_EQ(view->Camera().fov, 160.0f);
    Wheel(120 * 13, Qt::ControlModifier);
    EXPECT_EQ(view->Camera().fov, 95.0f);
    Wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view->Camera().distance, start);  // Ctrl never moves the eye
    view->Camera().pitch = 0;

    Move(100, 100, Qt::NoButton);
    Move(110, 100, Qt::MiddleButton);
    EXPECT_NEAR(view->Camera().centre[0], -16.0f, 1e-3);
    Move(110, 105, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NEAR(view->Camera().centre[2], 8.0f, 1e-3);
    EXPECT_EQ(view->Camera().yaw, 0.0f);  // a pan never turns
    EXPECT_EQ(view->Camera().pitch, 0.0f);
    // The plain left drag still orbits.
    Move(115, 105, Qt::LeftButton);
    EXPECT_EQ(view->Camera().yaw, 5.0f);
    EXPECT_NEAR(view->Camera().centre[0], -16.0f, 1e-3);

    QTest::mouseDClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(view->Camera().centre[0], 0.0f);
    EXPECT_EQ(view->Camera().centre[2], 0.0f);
    EXPECT_EQ(view->Camera().fov, 90.0f);
    EXPECT_EQ(view->Camera().pitch, -40.0f);
    EXPECT_EQ(view->Camera().distance, start);
}

TEST_F(PreviewTest, WrapsFromTheOtherSideAndFullTurns) {
    Move(0, 0, Qt::NoButton);
    Move(-179, 0, Qt::LeftButton);
    Move(-184, 0, Qt::LeftButton);
    EXPECT_EQ(view->Camera().yaw, 180.0f);
    QTest::mouseDClick(view.get(), Qt::LeftButton);
    Move(0, 0, Qt::NoButton);
    Move(360, 0, Qt::LeftButton);
    EXPECT_EQ(view->Camera().yaw, 0.0f);
    Move(900, 0, Qt::LeftButton);
    EXPECT_EQ(view->Camera().yaw, 180.0f);
    QTest::mouseDClick(view.get(), Qt::LeftButton);
    Move(0, 0, Qt::NoButton);
    Move(-200, 0, Qt::LeftButton);
    EXPECT_EQ(view->Camera().yaw, 180.0f);
}

// Where an eye-space point lands in the window, by the projection the
// preview sets up.
QPoint Project(float x, float y, float z, double fovDeg, int w, int h) {
    const double f = 1.0 / std::tan(fovDeg * M_PI / 360.0);
    const double aspect = static_cast<double>(w) / h;
    const double ndcX = f / aspect * x / -z;
    const double ndcY = f * y / -z;
    return QPoint(static_cast<int>(std::floor((ndcX + 1) / 2 * w)),
                  static_cast<int>(std::floor((1 - (ndcY + 1) / 2) * h)));
}

// The brightest grey within a pixel of p.
int BrightestNear(const QImage& image, QPoint p) {
    int best = -1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q)) best = std::max(best, qRed(image.pixel(q)));
        }
    return best;
}

TEST_F(PreviewTest, PixelsShowTheGridAndTheParticles) {
    // One particle standing still in front of the camera, off the grid lines.
    Particle p;
    p.move = Vector3(300, 0, 100);
    p.value[EmitLife] = 1e7f;  // the phase stays at 0.5 for the test's length
    p.value[EmitSpawnTime] = 0.5f;
    for (int k = 0; k < 3; ++k) p.tweenStart[k] = p.tweenEnd[k] = 1;
    p.tweenStart[TweenBrightness] = p.tweenEnd[TweenBrightness] = 0.8f;
    p.tweenStart[TweenStretch] = p.tweenEnd[TweenStretch] = 20;
    vexlume::test::Edit(doc)->particleCount = 1;
    vexlume::test::SetParticles(doc, {p});
    const long long drawn = view->FramesDrawn();
    view->update();
    QTRY_VERIFY(view->FramesDrawn() > drawn);
    const QImage image = view->grabFramebuffer();
    const int w = image.width(), h = image.height();

    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0x666666u);  // the background, (102, 102, 102)

    RecordingSink sink;
    DrawScene(view->Camera(), w, h, doc.GetEffect(), view->Clock().Time(), sink);
    // The grid's centre line, half-way between its near end and the origin.
    const auto& grid = sink.batches[0].vertices;
    const auto a = grid[16], b = grid[17];
    const float t = 0.3f;
    QPoint onGrid =
        Project(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), 90, w, h);
    EXPECT_NEAR(BrightestNear(image, onGrid), 128, 2);

    // The midpoint of the diamond's lower left edge, in the particle's brightness.
    const auto& strip = sink.batches[1].vertices;
    QPoint onOutline =
        Project((strip[0].x + strip[1].x) / 2, (strip[0].y + strip[1].y) / 2, strip[0].z, 90, w, h);
    EXPECT_NEAR(BrightestNear(image, onOutline), 204, 2);
    // Inside the outline only the background shows.
    QPoint inside = Project(strip[0].x, strip[0].y + 20, strip[0].z, 90, w, h);
    EXPECT_EQ(qRed(image.pixel(inside)), 102);
}

TEST_F(PreviewTest, FramesChangeWhileParticlesMove) {
    vexlume::test::Edit(doc)->spread[EmitLife] = 0;
    doc.GenerateParticles();
    const long long drawn = view->FramesDrawn();
    QTRY_VERIFY(view->FramesDrawn() > drawn);
    const QImage first = view->grabFramebuffer();
    // The next frames of the playing clock show the particles elsewhere.
    QTRY_VERIFY(view->grabFramebuffer() != first);
    EXPECT_GT(view->Clock().Time(), 0.0f);
}

// A height of zero gives an empty viewport: frames go on being drawn, and
// once the window is tall again they show the scene as before.
TEST_F(PreviewTest, ZeroHeightKeepsDrawingWithoutFault) {
    QTRY_VERIFY(view->FramesDrawn() > 0);
    const QImage before = view->grabFramebuffer();
    view->resize(400, 0);
    QTRY_VERIFY(view->viewHeight <= 1);
    const long long frames = view->FramesDrawn();
    QTRY_VERIFY_WITH_TIMEOUT(view->FramesDrawn() > frames + 2, 3000);
    RecordingSink sink;
    DrawScene(view->Camera(), 400, 0, doc.GetEffect(), view->Clock().Time(),
              sink);  // no division by the height
    view->resize(400, 300);
    QTRY_COMPARE(view->viewHeight, 300);
    const long long tall = view->FramesDrawn();
    QTRY_VERIFY(view->FramesDrawn() > tall);
    const QImage after = view->grabFramebuffer();
    EXPECT_EQ(after.pixel(2, 2), before.pixel(2, 2));
    EXPECT_EQ(after.size(), before.size());
}

// A hidden or minimised preview draws nothing, but its clock keeps up with
// real time, so the frame shown again is the one of the present moment.
TEST_F(PreviewTest, AHiddenPreviewDrawsNothingWhileTheClockRuns) {
    QTRY_VERIFY(view->FramesDrawn() > 0);
    view->hide();
    QTRY_VERIFY(!view->isExposed());
    // The clock on a counter of the test's own: 200 ms pass while hidden.
    std::uint32_t ticks = 1000;
    view->Clock().SetTickSource([&ticks] { return ticks; });
    const long long frames = view->FramesDrawn();
    const float time = view->Clock().Time();
    ticks += 200;
    QTRY_VERIFY(view->Clock().Time() > time);
    EXPECT_FLOAT_EQ(view->Clock().Time(), time + 0.2f);
    EXPECT_EQ(view->FramesDrawn(), frames);
    view->show();
    QTRY_VERIFY(view->FramesDrawn() > frames);
    view->Clock().SetTickSource(vexlume::GetTickCount32);
}

}  // namespace

namespace {

// Draws the scene, or a mix of open and closed strips, through the GL sink
// (closed strips as loops or not) or through the plain immediate sink.
class SinkWindow final : public QOpenGLWindow {
public:
    // The document's effect at the clock time `time`.
    SinkWindow(const EffectDocument& doc, float time) : m_doc(doc), m_time(time) {}
    bool loops = true;
    bool mixed = false;
    bool immediate = false;
    bool painter = false;  // the preview's own painter, outline view
    long long frames = 0;  // frames drawn so far

protected:
    void initializeGL() override {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    void paintGL() override {
        ++frames;
        if (painter) {
            m_painter.Paint(m_camera, width(), height(), m_doc.GetEffect(), m_time);
            return;
        }
        m_sink.SetClosedStripsAsLoops(loops);
        SceneSink& sink = immediate ? static_cast<SceneSink&>(m_immediate) : m_sink;
        Draw(sink);
        m_sink.Finish();
    }

private:
    void Draw(SceneSink& m_sink) {
        if (!mixed) {
            DrawScene(m_camera, width(), height(), m_doc.GetEffect(), m_time, m_sink);
        } else {
            m_sink.Clear(0.4f, 0.4f, 0.4f, 0.0f);
            m_sink.Perspective(90.0, double(width()) / height(), 1.0, 10000.0);
            m_sink.PushTranslate(0, 0, -240);
            const float shapes[3][5][2] = {{{-60, 0}, {-40, 20}, {-20, 0}, {-40, -20}, {-60, 0}},
                                           {{0, 0}, {20, 40}, {40, 0}, {0, 0}, {0, 0}},
                                           {{50, -30}, {70, -10}, {90, -30}, {70, -50}, {50, -30}}};
            const int counts[3] = {5, 3, 5};  // closed, open, closed
            for (int k = 0; k < 3; ++k) {
                m_sink.Begin(SceneSink::Primitive::LineStrip);
                m_sink.Color4(0.9f, 0.8f, 0.7f, 0.6f);
                for (int v = 0; v < counts[k]; ++v)
                    m_sink.Vertex(shapes[k][v][0], shapes[k][v][1], 0);
                m_sink.End();
            }
            m_sink.Pop();
        }
    }

    const EffectDocument& m_doc;
    float m_time;
    OrbitCamera m_camera;
    GLSceneSink m_sink;
    vexlume::test::PlainGLSink m_immediate;
    vexlume::TextureCache m_textures;
    PreviewPainter m_painter{m_textures};
};

// A thousand overlapping, half transparent diamonds of many sizes (and,
// asked, greys), drawn at a moment when most are under way.
constexpr float kDiamondsTime = 0.7f;
void ThousandDiamonds(EffectDocument& doc, bool greys = false) {
    doc.SeedGenerator(1);
    doc.OnNewDocument();
    {
        auto e = vexlume::test::Edit(doc);
        e->particleCount = 1000;
        e->spread[EmitSpeed] = 30;
        e->tweenStartSpread[TweenStretch] = 3;
        e->tweenStartSpread[TweenOpacity] = 0.5f;
        if (greys) e->tweenStartSpread[TweenBrightness] = 0.5f;
    }
    doc.GenerateParticles();
}

QImage Render(SinkWindow& window) {
    const long long drawn = window.frames;
    window.update();
    [&] { QTRY_VERIFY(window.frames > drawn); }();
    return window.grabFramebuffer();
}

// The gathered strips, closed ones sent as loops or not, give exactly the
// pixels of a begin and an end for each strip: for a thousand overlapping,
// half transparent diamonds and for a mix of open and closed strips.
TEST(GLSceneSinkTest, LoopsDrawThePixelsOfClosedStrips) {
    EffectDocument doc;
    ThousandDiamonds(doc);
    SinkWindow window(doc, kDiamondsTime);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (bool mixed : {false, true}) {
        window.mixed = mixed;
        window.immediate = true;
        const QImage reference = Render(window);
        window.immediate = false;
        window.loops = true;
        EXPECT_EQ(Render(window), reference) << mixed;
        window.loops = false;
        EXPECT_EQ(Render(window), reference) << mixed;
    }
}

// The preview draws the particles' diamonds itself and hands them to the
// pipeline as one picture: it shows what the pipeline's own lines show. For
// a thousand overlapping, half transparent diamonds of many sizes, nearly
// every pixel is the same, the rest within a step of rounding or a pixel
// where the two rules of which pixels a line takes part; no diamond is
// lost, moved or misshapen.
TEST(OutlineLayerTest, ShowsWhatThePipelinesLinesShow) {
    EffectDocument doc;
    ThousandDiamonds(doc, true);
    SinkWindow window(doc, kDiamondsTime);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.immediate = true;
    const QImage lines = Render(window).convertToFormat(QImage::Format_RGB888);
    window.immediate = false;
    window.painter = true;
    const QImage drawn = Render(window).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(drawn.size(), lines.size());
    int lit = 0, same = 0, near = 0;
    const QRgb background = qRgb(102, 102, 102);
    for (int y = 0; y < lines.height(); ++y)
        for (int x = 0; x < lines.width(); ++x) {
            const QRgb a = lines.pixel(x, y), b = drawn.pixel(x, y);
            if (a == background && b == background) continue;
            ++lit;
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            if (d == 0) ++same;
            if (d <= 2) ++near;
        }
    ASSERT_GT(lit, 2000);
    EXPECT_GT(same, lit * 94 / 100) << same << " of " << lit;
    EXPECT_GT(near, lit * 96 / 100) << near << " of " << lit;
}

}  // namespace
