#pragma once

#include <QElapsedTimer>
#include <QOpenGLWindow>
#include <functional>
#include <string>
#include <vector>

#include "core/document/effect_change.h"
#include "core/gamefs/texture_lookup.h"
#include "core/playback/playback_clock.h"
#include "core/preview/camera.h"
#include "desktop/preview/preview_painter.h"

class EffectDocument;

// The live preview: while the clock plays, a 20 ms timer advances it and
// asks for a frame at once; paused, the timer stops and a frame is drawn
// only when something changes. The left button orbits the camera, the
// right button zooms, the wheel moves the camera nearer or farther (with
// Ctrl it zooms), the middle button (or Shift with the left) pans, a
// double-click resets it all; the keys of HandleCameraKey act on it while
// its container has the focus, and FrameEffect frames the whole effect. It
// is a window of its own (placed in the main window by a container), which
// draws straight to the screen instead of through an offscreen buffer
// composited by the widget stack: a frame then costs a fraction of the
// processor time. While the window is hidden or minimised the clock still
// follows real time but nothing is drawn. In batch mode it does no OpenGL
// work at all. The Game View's frames are drawn by the renderer's threads
// while the window goes on answering (see StartFrame).
class PreviewFrame : public QOpenGLWindow {
    Q_OBJECT
public:
    explicit PreviewFrame(EffectDocument& doc, bool batchMode);
    ~PreviewFrame() override;

    // The clock the preview plays; Play and Pause go through SetPlaying.
    PlaybackClock& Clock() { return m_clock; }
    void SetPlaying(bool playing);
    // Something the frame shows changed while the clock stands: draw anew.
    void Redraw();
    // Told after every tick of the playing clock.
    std::function<void()> onTick;

    const OrbitCamera& Camera() const { return m_camera; }
    OrbitCamera& Camera() { return m_camera; }

    // The Game View (each particle as the game draws it) or the outline
    // view; either switch shows at the next frame.
    void SetGameView(bool gameView) { m_painter.SetGameView(gameView); }
    bool GameView() const { return m_painter.GameView(); }
    // The game folders the Game View's textures come from, first searched
    // first; new folders, or the same ones again, read them anew.
    void SetGameFolders(std::vector<std::string> folders);
    PreviewPainter& Painter() { return m_painter; }
    vexlume::TextureCache& Textures() { return m_textures; }
    // Told what the Game View cannot show ("Missing texture ..."), and an
    // empty text once it shows everything.
    std::function<void(const QString& problem)> onTextureProblem;
    int viewWidth = 0;
    int viewHeight = 0;
    int timer = 0;      // 0 while no animation timer runs
    int diskTimer = 0;  // looks whether the texture's file changed
    static constexpr int kDiskCheckMs = 500;
    static constexpr int kTickMs = 20;  // the animation timer's tick

    // Frames drawn so far, for measuring the frame rate.
    long long FramesDrawn() const { return m_frames; }
    // Whether a Game View frame is being drawn by the renderer's threads
    // while this window goes on answering (see StartFrame).
    bool FrameInFlight() const { return m_fence != nullptr; }

    // Held, the preview draws nothing, exposed or not, until released: the
    // main window shows itself first and the preview's first frame, with
    // the renderer's start, follows. Meanwhile the window system fills it
    // with the preview's background. Held twice (until a rendering check
    // answers as well), it draws once released twice.
    void HoldFrames();
    void ReleaseFrames();
    bool FramesHeld() const { return m_held; }

    // The camera's keys (arrows orbit, + and - zoom); false for any other.
    bool HandleCameraKey(int key);
    // View > Frame Effect: the camera's distance and centre set so that the
    // whole effect fits the preview (core/preview/framing.h). Before the
    // preview has a size, at its first one.
    void FrameEffect();
    // Told when a button is pressed over the preview, for the main window
    // to give its container the keyboard focus.
    std::function<void()> onPressed;

    // Files dropped on the preview, for the main window to open.
    std::function<void(const QString& path)> onFileDropped;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The Game View's frames can take the software renderer hundreds of
    // milliseconds to fill. They are handed to the renderer whole and left
    // to its threads: the window keeps answering input meanwhile, looks
    // (StartFrame, then every few milliseconds PollFrame) whether the
    // renderer is done, and then shows the frame; the next one starts at
    // once while the clock plays. A frame the window system asks for while
    // one is in flight (an exposure, a resize) is drawn the plain way.
    void StartFrame();
    void PollFrame();
    // Waits for the frame in flight and lets it go, unshown.
    void DropFrameInFlight();
    void ReportTextureProblem();

    EffectDocument& m_doc;
    bool m_batchMode;
    OrbitCamera m_camera;
    PlaybackClock m_clock;
    vexlume::TextureCache m_textures;
    PreviewPainter m_painter{m_textures};
    QString m_reportedProblem;
    long long m_frames = 0;
    bool m_held = false;
    int m_holds = 0;              // HoldFrames not yet released
    bool m_framePending = false;  // framing waits for the preview's size
    vexlume::ChangeSubscription m_changes;
    void* m_fence = nullptr;     // the renderer's sign that the frame in flight is done
    bool m_present = false;      // the next paintGL shows the frame drawn already
    bool m_frameWanted = false;  // something changed while a frame was in flight
    int m_pollTimer = 0;
    int m_ticksInFlight = 0;    // ticks while frames were in flight
    QElapsedTimer m_flight;     // since the frame in flight started
    qint64 m_lastFlightMs = 0;  // how long the last one took
};
