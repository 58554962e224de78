#include "desktop/preview/particle_view_frame.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/document/particle_doc.h"
#include "core/preview/framing.h"
#include "core/preview/scene.h"
#include "desktop/platform/window_background.h"

PreviewFrame::PreviewFrame(EffectDocument& doc, bool batchMode)
    : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), m_doc(doc), m_batchMode(batchMode), m_clock() {
    // Every change of the effect shows at the next frame; the Game View
    // reads the shaders of the layers whose particles changed anew.
    m_changes = m_doc.Subscribe([this](const vexlume::EffectChange& change) {
        using vexlume::EffectChange;
        if (change.what &
            (EffectChange::Parameters | EffectChange::Particles | EffectChange::Layers))
            m_painter.EffectChanged(
                change.Has(EffectChange::Layers) ? GameParticleCache::kEveryLayer : change.layer);
        if (change.what != EffectChange::FileState) Redraw();
    });
    setObjectName("preview");
    // The preview takes no keyboard input: clicking it must leave the focus,
    // and with it the menus' shortcuts, in the main window.
    setFlag(Qt::WindowDoesNotAcceptFocus, true);
    // The timer runs from the start, also before the first frame: the clock
    // follows real time whether or not anything is drawn.
    if (!m_batchMode) timer = startTimer(kTickMs, Qt::PreciseTimer);
    // The texture's file is looked at twice a second: edited in a paint
    // program, or its archive rewritten, it is read anew.
    if (!m_batchMode) diskTimer = startTimer(kDiskCheckMs);
}

PreviewFrame::~PreviewFrame() {
    if (timer != 0) killTimer(timer);
    if (diskTimer != 0) killTimer(diskTimer);
    if (context() != nullptr) {
        makeCurrent();
        DropFrameInFlight();
        m_painter.ReleaseGL();
        doneCurrent();
    }
}

void PreviewFrame::SetPlaying(bool playing) {
    if (m_batchMode || playing == m_clock.Playing()) return;
    if (playing) {
        m_clock.Play();
        timer = startTimer(kTickMs, Qt::PreciseTimer);
    } else {
        // The clock stands where the last tick left it; nothing is drawn
        // until something changes.
        m_clock.Pause();
        if (timer != 0) killTimer(timer);
        timer = 0;
    }
}

void PreviewFrame::Redraw() {
    if (m_batchMode || m_clock.Playing()) return;
    if (m_painter.GameView() && context() != nullptr && isExposed() && !m_held && width() > 0 &&
        height() > 0) {
        // Drawn aside as the playing clock's frames are; a change while one
        // is in flight is drawn once it is shown.
        if (FrameInFlight())
            m_frameWanted = true;
        else
            StartFrame();
        return;
    }
    requestUpdate();
}

void PreviewFrame::SetGameFolders(std::vector<std::string> folders) {
    m_textures.Clear();
    m_painter.SetGameFolders(std::move(folders));
}

void PreviewFrame::initializeGL() {
    if (m_batchMode) return;
    PreviewPainter::InitializeGL();
}

void PreviewFrame::resizeGL(int w, int h) {
    if (m_batchMode) return;
    viewWidth = w;
    viewHeight = h;
    if (m_framePending && w > 0 && h > 0) FrameEffect();
}

void PreviewFrame::FrameEffect() {
    const int w = viewWidth > 0 ? viewWidth : width();
    const int h = viewHeight > 0 ? viewHeight : height();
    if (w <= 0 || h <= 0) {
        m_framePending = true;
        return;
    }
    m_framePending = false;
    vexlume::FrameCamera(m_camera, w, h, m_doc.GetEffect());
    Redraw();
}

void PreviewFrame::paintGL() {
    if (m_batchMode) return;
    if (m_present) {
        // The frame is in the back buffer already, complete: shown as it is.
        m_present = false;
        ++m_frames;
        return;
    }
    // Asked for a frame now (an exposure, a resize): the one in flight is
    // of no use any more.
    DropFrameInFlight();
    m_painter.Paint(m_camera, viewWidth, viewHeight, m_doc.GetEffect(), m_clock.Time());
    ++m_frames;
    ReportTextureProblem();
}

void PreviewFrame::ReportTextureProblem() {
    if (m_painter.TextureProblem() != m_reportedProblem) {
        m_reportedProblem = m_painter.TextureProblem();
        if (onTextureProblem) onTextureProblem(m_reportedProblem);
    }
}

void PreviewFrame::StartFrame() {
    makeCurrent();
    m_painter.Paint(m_camera, viewWidth, viewHeight, m_doc.GetEffect(), m_clock.Time());
    ReportTextureProblem();
    m_fence = context()->format().version() >= qMakePair(3, 2)
                  ? context()->extraFunctions()->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)
                  : nullptr;
    // Handed to the renderer's threads now, not at the first poll.
    glFlush();
    m_flight.start();
    if (m_fence == nullptr) {
        // No fences in this renderer: shown the plain way, once drawn.
        glFinish();
        m_present = true;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(this, &request);
        m_present = false;
        return;
    }
    // The first look when most of the frame should be done (judged by the
    // last one), the renderer's threads left alone until then.
    const auto first = static_cast<int>(std::clamp<qint64>(m_lastFlightMs * 3 / 4, 1, 200));
    m_pollTimer = startTimer(first, Qt::PreciseTimer);
}

void PreviewFrame::PollFrame() {
    if (m_fence == nullptr) return;
    makeCurrent();
    QOpenGLExtraFunctions& gl = *context()->extraFunctions();
    const GLenum state = gl.glClientWaitSync(static_cast<GLsync>(m_fence), 0, 0);
    if (state == GL_TIMEOUT_EXPIRED) {
        // Looked at again soon: a twentieth of the time taken so far, so the
        // frame shows within a few per cent of its time, at most 5 ms late.
        const auto next = static_cast<int>(std::clamp<qint64>(m_flight.elapsed() / 20, 1, 5));
        m_pollTimer = startTimer(next, Qt::PreciseTimer);
        return;
    }
    gl.glDeleteSync(static_cast<GLsync>(m_fence));
    m_fence = nullptr;
    m_lastFlightMs = m_flight.elapsed();
    if (isExposed() && !m_held && width() > 0 && height() > 0) {
        m_present = true;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(this, &request);
        m_present = false;
    }
    // The next frame at once when something changed meanwhile, or while
    // the clock plays and frames take longer than its tick (a quicker one
    // waits for the tick, as the outline view's frames do).
    const bool wanted = m_frameWanted;
    m_frameWanted = false;
    if (!m_painter.GameView() || !isExposed() || m_held) return;
    if (m_clock.Playing() && m_lastFlightMs >= kTickMs && !m_painter.TexturePending()) {
        m_clock.Tick();
        StartFrame();
    } else if (wanted) {
        StartFrame();
    }
}

void PreviewFrame::DropFrameInFlight() {
    if (m_pollTimer != 0) killTimer(m_pollTimer);
    m_pollTimer = 0;
    if (m_fence == nullptr) return;
    QOpenGLExtraFunctions& gl = *context()->extraFunctions();
    gl.glClientWaitSync(static_cast<GLsync>(m_fence), GL_SYNC_FLUSH_COMMANDS_BIT,
                        GL_TIMEOUT_IGNORED);
    gl.glDeleteSync(static_cast<GLsync>(m_fence));
    m_fence = nullptr;
}

void PreviewFrame::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_pollTimer) {
        killTimer(m_pollTimer);
        m_pollTimer = 0;
        PollFrame();
        return;
    }
    if (event->timerId() == diskTimer) {
        if (m_painter.GameView() && m_painter.TextureSourceChanged()) {
            SetGameFolders(m_painter.GameFolders());
            Redraw();
        }
        return;
    }
    if (event->timerId() != timer) {
        QOpenGLWindow::timerEvent(event);
        return;
    }
    m_clock.Tick();
    // While a frame is in flight (a Game View frame that takes the renderer
    // long) the playback bar hears the clock every fifth tick: ten times a
    // second is as often as the eye reads it, and redrawing the bar fifty
    // times a second beside a frame of seconds cost a tenth of its
    // processor time.
    if (onTick && (!FrameInFlight() || ++m_ticksInFlight % 5 == 0)) onTick();
    // A hidden or minimised window draws nothing; the clock moved on all
    // the same, so the next frame shown is the right one.
    if (!isExposed() || m_held) return;
    // While a frame is in flight the tick only moves the clock on; a Game
    // View frame is handed to the renderer.
    if (FrameInFlight()) return;
    if (m_painter.GameView() && context() != nullptr && width() > 0 && height() > 0) {
        StartFrame();
        return;
    }
    // The frame is drawn now, on the tick, not on the window system's next
    // update round: that would add its own delay and drop every tick that
    // falls while a request is pending.
    if (width() <= 0 || height() <= 0) {
        // The window system has nothing to show and would skip the frame;
        // it is drawn all the same, into an empty viewport.
        makeCurrent();
        paintGL();
        doneCurrent();
        return;
    }
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &request);
}

void PreviewFrame::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const Qt::MouseButtons buttons = event->buttons();
    const bool panning =
        (buttons & Qt::MiddleButton) != 0 ||
        ((buttons & Qt::LeftButton) != 0 && (event->modifiers() & Qt::ShiftModifier) != 0);
    if (panning)
        m_camera.OnPanMove(p.x(), p.y(), height());
    else
        m_camera.OnMouseMove(buttons & Qt::LeftButton, buttons & Qt::RightButton, p.x(), p.y());
    if ((buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) != 0) Redraw();
    QOpenGLWindow::mouseMoveEvent(event);
}

void PreviewFrame::mousePressEvent(QMouseEvent* event) {
    if (onPressed) onPressed();
    QOpenGLWindow::mousePressEvent(event);
}

// The wheel moves the camera nearer or farther; with Ctrl it narrows or
// widens the field of view, as it did before the camera had a distance.
void PreviewFrame::wheelEvent(QWheelEvent* event) {
    const int eighths = event->angleDelta().y();
    if (eighths == 0) {
        QOpenGLWindow::wheelEvent(event);
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) != 0)
        m_camera.OnWheel(eighths);
    else
        m_camera.OnDistanceWheel(eighths);
    Redraw();
    event->accept();
}

bool PreviewFrame::HandleCameraKey(int key) {
    OrbitCamera::Key action = OrbitCamera::Key::Left;
    switch (key) {
        case Qt::Key_Left:
            action = OrbitCamera::Key::Left;
            break;
        case Qt::Key_Right:
            action = OrbitCamera::Key::Right;
            break;
        case Qt::Key_Up:
            action = OrbitCamera::Key::Up;
            break;
        case Qt::Key_Down:
            action = OrbitCamera::Key::Down;
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            action = OrbitCamera::Key::ZoomIn;
            break;
        case Qt::Key_Minus:
            action = OrbitCamera::Key::ZoomOut;
            break;
        default:
            return false;
    }
    m_camera.OnKey(action);
    Redraw();
    return true;
}

void PreviewFrame::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_camera.Reset();
        Redraw();
    }
    QOpenGLWindow::mouseDoubleClickEvent(event);
}

void PreviewFrame::HoldFrames() {
    ++m_holds;
    m_held = true;
}

void PreviewFrame::ReleaseFrames() {
    if (m_holds == 0 || --m_holds > 0) return;
    m_held = false;
    // Drawn at once, not on the window system's next update round.
    if (isExposed()) {
        update();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(this, &request);
    }
    ClearWindowSystemBackground(*this);
}

void PreviewFrame::showEvent(QShowEvent* event) {
    // Held, the window system fills the preview with the scene's background
    // until the first frame is drawn.
    if (m_held) {
        const int grey = static_cast<int>(std::lround(kSceneBackgroundGrey * 255.0f));
        SetWindowSystemBackground(*this, grey, grey, grey);
    }
    QOpenGLWindow::showEvent(event);
}

void PreviewFrame::exposeEvent(QExposeEvent* event) {
    if (!m_held) QOpenGLWindow::exposeEvent(event);
}

void PreviewFrame::resizeEvent(QResizeEvent* event) {
    // The window's own resize makes the context; held, only the size is
    // taken, and the context is made with the first frame.
    if (m_held)
        resizeGL(width(), height());
    else
        QOpenGLWindow::resizeEvent(event);
}

// A window of its own gets the drops over it; the main window opens them.
bool PreviewFrame::event(QEvent* event) {
    if (m_held && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint))
        return true;
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        const QMimeData* data = drag->mimeData();
        if (onFileDropped && data->hasUrls() && !data->urls().isEmpty() &&
            data->urls().first().isLocalFile())
            drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData()->urls();
        if (onFileDropped && !urls.isEmpty() && urls.first().isLocalFile()) {
            drop->acceptProposedAction();
            onFileDropped(urls.first().toLocalFile());
        }
        return true;
    }
    return QOpenGLWindow::event(event);
}
