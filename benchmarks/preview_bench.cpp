// The real preview in the real main window (800 by 600 of preview), under
// whatever display is given (scripts/bench uses Xvfb and Mesa's software
// renderer), measured from inside its own process: for profiling. The
// preview's targets are the program's own frames measured from outside it
// (benchmarks/window_frames); the limits' windows here (bare-frames,
// fill-file) are measured from outside the same way. Modes:
//   frames N SECONDS  N particles for SECONDS: frames per second, processor
//                     time per frame, share of one core, frame gaps. N may
//                     be LxN: L layers of N particles each
//   startup           the program's start (settings, the rendering check, the
//                     document, the main window), ends at the preview's
//                     first frame on the screen
//   bare-frames SECONDS  the limit for "frames": a window that only clears
//                     itself on the same ticks
//   bare              ends when an empty window is on the screen (the limit
//                     for startup)
//   bare-menus        ends when an empty main window with menu titles and a
//                     status line is on the screen
//   bare-gl           ends at the first frame of an empty GL window that only
//                     clears itself (what the renderer's own start costs)
//   game-frames N SECONDS GAMEDIR TEXTURES  "frames" in the Game View with
//                     the texture from the game folder (N 0: the new
//                     document's own effect); with LxN layers, TEXTURES is
//                     a list of them split by commas, one for each layer in
//                     turn
//   fill-frames N SECONDS GAMEDIR TEXTURES  the limit for "game-frames": the
//                     same frames (the same effect at the same clock times,
//                     camera, grid, textures and blends) drawn one begin and
//                     end for each square and line, on the same ticks
//   fill-file EFFECT SECONDS GAMEDIR WxH  the fill limit of the Game View of
//                     the effect file as the program opens it (its camera,
//                     its layers' textures, and a coloured or animated
//                     layer's stages with their tinted copies and frames),
//                     in a window of W by H: for measuring from outside
//                     (benchmarks/window_frames) beside the program's own
//                     window of that size
//   panel-changes N   N edits of the Effect panel's speed (the Up key), each
//                     followed by its frame in the outline view (the editor's
//                     start view) at 1,000 particles, the clock paused:
//                     processor time per change and frame
//   browse GAMEDIR    the texture browser over the game folder: time to the
//                     list and to the last thumbnail, and the memory it took
//   paused SECONDS    the main window at 1,000 particles, its clock paused:
//                     share of a core (the limit: "frames" playing)
//   animation EFFECT GAMEDIR FRAMES  an animated WebP of FRAMES frames at
//                     800 by 600 against drawing and reading back the same
//                     frames alone: milliseconds of each
//   texture-memory DIR  an 8192 by 8192 run-length Targa picture written into
//                     the game folder DIR, read through four spellings of its
//                     path as the Game View reads textures, all held at once:
//                     the memory taken against one decoded copy
// Prints one line of "key=value" figures.
#include <GL/gl.h>
#include <GL/glu.h>
#include <dlfcn.h>
#include <sys/resource.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringList>
#include <QSurfaceFormat>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/cli/effect_command_line_info.h"
#include "core/colour/layer_colour.h"
#include "core/document/particle_doc.h"
#include "core/gamefs/texture_lookup.h"
#include "core/machine/time_zone.h"
#include "core/preview/scene.h"
#include "desktop/animation/animation_export.h"
#include "desktop/app/display_check.h"
#include "desktop/app/main_frame.h"
#include "desktop/app/particle_app.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/preview/gl_scene_sink.h"
#include "desktop/preview/offscreen_preview.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/preview/plain_gl_sink.h"
#include "desktop/preview/preview_format.h"
#include "desktop/resources/command_ids.h"
#include "desktop/settings/recent_file_list.h"
#include "desktop/texturebrowser/texture_browser.h"
#include "effect_fixtures.h"

// After the toolkit: X11 defines macros that clash with its names.
#include <X11/Xlib.h>

namespace {

// Runs the event loop for a while, as the program's own loop runs it
// (QTest::qWait sleeps between its rounds and would delay the ticks).
void RunFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &loop,
                       &QEventLoop::quit);
    loop.exec();
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The main window sized so that its preview is 800 by 600.
void SizeForPreview(MainWindow& frame) {
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame)) std::fprintf(stderr, "no window\n");
    // The preview's own window comes after the window's first frame.
    if (!QTest::qWaitForWindowExposed(frame.View())) std::fprintf(stderr, "no preview\n");
    const QSize extra = frame.size() - frame.ViewContainer()->size();
    frame.resize(QSize(800, 600) + extra);
}

int Measure(QOpenGLWindow& window, double seconds);

// The particles of a figure: N, or L layers of N each ("3x1000").
struct Count {
    int layers = 1;
    int particles = 0;
};
Count ParseCount(const char* text) {
    Count count;
    if (const char* times = std::strchr(text, 'x')) {
        count.layers = std::max(1, std::atoi(text));
        count.particles = std::atoi(times + 1);
    } else {
        count.particles = std::atoi(text);
    }
    return count;
}

// Layers added to the document until it has as many as asked, each of the
// same number of particles (the layer's own emitter, the default one).
void AddLayers(EffectDocument& doc, Count count) {
    while (doc.LayerCount() < static_cast<std::size_t>(count.layers))
        doc.AddLayer(doc.LayerCount() - 1);
    for (std::size_t layer = 0; layer < doc.LayerCount(); ++layer)
        vexlume::test::Edit(doc, layer)->particleCount = count.particles;
    doc.GenerateParticles();
}

int Frames(Count count, double seconds) {
    EffectDocument doc;
    doc.SeedGenerator(1);
    doc.DeleteContents();
    AddLayers(doc, count);
    RecentFileList recent;
    MainWindow frame(doc, recent, false);
    SizeForPreview(frame);
    RunFor(0.5);
    return Measure(*frame.View(), seconds);
}

// The new document's effect (0), or as many particles of it (and layers of
// them) as asked, drawn from the same start every run.
void NewEffect(EffectDocument& doc, Count count) {
    doc.SeedGenerator(1);
    doc.OnNewDocument();
    if (count.particles > 0) AddLayers(doc, count);
}

// The effect the Game View figures draw, with the textures given (a list
// split by commas: one for each layer in turn).
void GameViewEffect(EffectDocument& doc, Count count, const QString& textures) {
    NewEffect(doc, count);
    const QStringList names = textures.split(',');
    for (std::size_t layer = 0; layer < doc.LayerCount(); ++layer)
        vexlume::test::Edit(doc, layer)->texture =
            names[static_cast<int>(layer) % names.size()].toStdString();
}

int GameFrames(Count count, double seconds, const QString& gameDir, const QString& texture) {
    EffectDocument doc;
    GameViewEffect(doc, count, texture);
    RecentFileList recent;
    MainWindow frame(doc, recent, false);
    frame.View()->SetGameFolders({gameDir.toStdString()});
    frame.View()->SetGameView(true);
    SizeForPreview(frame);
    RunFor(0.5);
    return Measure(*frame.View(), seconds);
}

// Input while frames are drawn, as a user gives it: from a thread of its
// own with a connection of its own, the X server's test extension moves the
// pointer over the window (to and fro, every 47 ms once the last move was
// seen), and the program's event filter notes when the toolkit hands the
// move on. The delay of each is the input's latency: how long the window
// left its input waiting.
class InputProbe : public QObject {
public:
    explicit InputProbe(QWindow& window) {
        const QPoint centre = window.mapToGlobal(QPoint(window.width() / 2, window.height() / 2));
        m_x = centre.x();
        m_y = centre.y();
        qApp->installEventFilter(this);
        m_thread = std::thread([this] { Run(); });
    }
    ~InputProbe() override {
        m_stop = true;
        m_thread.join();
        qApp->removeEventFilter(this);
    }
    // Milliseconds of the median and of the longest delay; -1 without the
    // test extension.
    std::pair<double, double> Latencies() const {
        if (m_delays.empty()) return {-1, -1};
        std::vector<double> sorted = m_delays;
        std::sort(sorted.begin(), sorted.end());
        return {sorted[sorted.size() / 2], sorted.back()};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const qint64 sent = m_sent.exchange(0);
            if (sent != 0) m_delays.push_back((Now() - sent) / 1e6);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static qint64 Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Run() {
        using Move = int (*)(Display*, int, int, int, unsigned long);
        void* library = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        const auto move =
            library ? reinterpret_cast<Move>(dlsym(library, "XTestFakeMotionEvent")) : nullptr;
        Display* display = XOpenDisplay(nullptr);
        if (move == nullptr || display == nullptr) {
            if (display != nullptr) XCloseDisplay(display);
            return;
        }
        int step = 0;
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(47));
            // The last move seen (or given up on after two seconds).
            if (m_sent.load() != 0 && Now() - m_sent.load() < 2000000000) continue;
            m_sent = Now();
            move(display, -1, m_x + (step++ % 2 == 0 ? 5 : -5), m_y, 0);
            XFlush(display);
        }
        XCloseDisplay(display);
        dlclose(library);
    }

    int m_x = 0;
    int m_y = 0;
    std::atomic<qint64> m_sent{0};
    std::atomic<bool> m_stop{false};
    std::vector<double> m_delays;  // the window's thread alone
    std::thread m_thread;
};

int Measure(QOpenGLWindow& window, double seconds) {
    std::vector<qint64> swaps;
    swaps.reserve(10000);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&window, &QOpenGLWindow::frameSwapped,
                     [&] { swaps.push_back(clock.nsecsElapsed()); });
    const double cpuBefore = ProcessorSeconds();
    clock.restart();
    std::pair<double, double> input;
    {
        InputProbe probe(window);
        RunFor(seconds);
        input = probe.Latencies();
    }
    const double wall = clock.nsecsElapsed() / 1e9;
    const double cpu = ProcessorSeconds() - cpuBefore;
    const std::size_t frames = swaps.size();

    std::vector<double> gaps;
    for (std::size_t i = 1; i < swaps.size(); ++i) gaps.push_back((swaps[i] - swaps[i - 1]) / 1e6);
    if (std::getenv("VEXLUME_BENCH_GAPS"))
        for (std::size_t i = 0; i < gaps.size(); ++i)
            if (gaps[i] > 25)
                std::fprintf(stderr, "late at %.0f ms: %.1f\n", swaps[i] / 1e6, gaps[i]);
    std::sort(gaps.begin(), gaps.end());
    const double median = gaps.empty() ? 0 : gaps[gaps.size() / 2];
    if (std::getenv("VEXLUME_BENCH_GAPS"))
        for (std::size_t i = gaps.size() > 8 ? gaps.size() - 8 : 0; i < gaps.size(); ++i)
            std::fprintf(stderr, "%.1f ", gaps[i]);
    const double late =
        gaps.empty() ? 100
                     : 100.0 *
                           static_cast<double>(std::count_if(gaps.begin(), gaps.end(),
                                                             [](double g) { return g > 25.0; })) /
                           static_cast<double>(gaps.size());
    // The rate to the hundredth: the Game View's frames come a few a second.
    std::printf(
        "size=%dx%d fps=%.2f cpu_ms_per_frame=%.2f core_share=%.1f median_gap_ms=%.1f "
        "late_gaps_pct=%.1f input_ms=%.1f input_max_ms=%.1f\n",
        window.width(), window.height(), frames / wall, frames ? 1000.0 * cpu / frames : 0.0,
        100.0 * cpu / wall, median, late, input.first, input.second);
    return 0;
}

// A window asking for a frame on every 20 ms tick, as the preview does.
class TickingWindow : public QOpenGLWindow {
public:
    TickingWindow() { m_timer = startTimer(20, Qt::PreciseTimer); }

protected:
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != m_timer || !isExposed()) return;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(this, &request);
    }

private:
    int m_timer = 0;
};

// The limit for the frame figures: a window of the same size that only
// clears itself on the same 20 ms ticks, in the same event loop.
class BareGLWindow : public TickingWindow {
protected:
    void paintGL() override {
        glClearColor(0.4f, 0.4f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

// The renderer's fill limit for the Game View: the very frame the Game View
// draws (the same particles at the same clock time, the same camera, grid,
// texture and blend), handed to the pipeline in the plainest way, one begin
// and end for each square and each line (tests/desktop/preview).
class FillWindow : public TickingWindow {
public:
    // The pictures by the names the layers give.
    FillWindow(const EffectDocument& doc, std::map<std::string, QImage> images)
        : m_doc(doc), m_images(std::move(images)) {}

protected:
    void initializeGL() override {
        for (const auto& [name, image] : m_images) {
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image.width(), image.height(), GL_RGBA,
                              GL_UNSIGNED_BYTE, image.constBits());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            m_textures[name] = texture;
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_clock.start();
    }
    void paintGL() override {
        vexlume::test::PlainGLSink sink(m_textures);
        DrawGameScene(m_camera, width(), height(), m_doc.GetEffect(), m_game,
                      static_cast<float>(m_clock.nsecsElapsed() / 1e9), sink);
    }

private:
    const EffectDocument& m_doc;
    std::map<std::string, QImage> m_images;
    std::map<std::string, GLuint> m_textures;
    OrbitCamera m_camera;
    GameParticleCache m_game;
    QElapsedTimer m_clock;
};

int FillFrames(Count squares, double seconds, const QString& gameDir, const QString& textures) {
    std::map<std::string, QImage> images;
    for (const QString& texture : textures.split(',')) {
        const vexlume::TextureLookup lookup =
            vexlume::LookUpTexture({gameDir.toStdString()}, texture.toStdString());
        if (!lookup.found) {
            std::fprintf(stderr, "no texture: %s\n", lookup.problem.c_str());
            return 1;
        }
        images[texture.toStdString()] = QImage(lookup.pixels->pixels.data(), lookup.width,
                                               lookup.height, QImage::Format_RGBA8888)
                                            .copy();
    }
    EffectDocument doc;
    GameViewEffect(doc, squares, textures);
    FillWindow window(doc, std::move(images));
    window.resize(800, 600);
    window.show();
    RunFor(0.5);
    return Measure(window, seconds);
}

// The pictures the frames of the layers read, by the names the scene gives
// their squares: a plain layer's texture, a coloured or animated layer's
// stages (tinted copies, frames).
bool StageImages(const EffectDocument& doc, const QString& gameDir,
                 std::map<std::string, QImage>& images) {
    for (const vexlume::Layer& layer : doc.GetEffect().layers) {
        std::vector<std::string> names = vexlume::StageTextures(layer.emitter);
        if (names.empty()) names.push_back(layer.emitter.texture);
        for (const std::string& name : names) {
            const std::optional<vexlume::TintedCopy> copy = vexlume::ParseTintKey(name);
            const vexlume::TextureLookup lookup =
                vexlume::LookUpTexture({gameDir.toStdString()}, copy ? copy->source : name);
            if (!lookup.found) {
                std::fprintf(stderr, "no texture: %s\n", lookup.problem.c_str());
                return false;
            }
            vexlume::RgbaImage pixels = *lookup.pixels;
            if (copy) vexlume::TintPixels(pixels.pixels, copy->tint, copy->opaque);
            images[name] =
                QImage(pixels.pixels.data(), lookup.width, lookup.height, QImage::Format_RGBA8888)
                    .copy();
        }
    }
    return true;
}

int FillFile(const char* effect, double seconds, const QString& gameDir, const char* size) {
    EffectDocument doc;
    if (!doc.OpenDocumentFile(effect).ok) return 1;
    std::map<std::string, QImage> images;
    if (!StageImages(doc, gameDir, images)) return 1;
    FillWindow window(doc, std::move(images));
    int width = 800;
    int height = 600;
    if (std::sscanf(size, "%dx%d", &width, &height) != 2) return 2;
    window.resize(width, height);
    window.show();
    RunFor(0.5);
    return Measure(window, seconds);
}

int BareFrames(double seconds) {
    BareGLWindow window;
    window.resize(800, 600);
    window.show();
    RunFor(0.5);
    return Measure(window, seconds);
}

int PanelChanges(int changes) {
    EffectDocument doc;
    NewEffect(doc, {1, 1000});
    RecentFileList recent;
    MainWindow frame(doc, recent, false);
    frame.View()->SetGameView(false);
    frame.View()->SetPlaying(false);
    frame.Action(CommandViewEffectPanel)->trigger();
    SizeForPreview(frame);
    RunFor(0.5);
    auto* speed = frame.Panel()->findChild<QAbstractSpinBox*>("speed");
    speed->setFocus();
    int swapped = 0;
    QObject::connect(frame.View(), &QOpenGLWindow::frameSwapped, [&] { ++swapped; });
    const double cpuBefore = ProcessorSeconds();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < changes; ++i) {
        const int before = swapped;
        QTest::keyClick(speed, Qt::Key_Up);
        QEventLoop loop;
        while (swapped == before) loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double wall = clock.nsecsElapsed() / 1e6;
    const double cpu = (ProcessorSeconds() - cpuBefore) * 1000.0;
    std::printf("changes=%d speed=%g cpu_ms_per_change=%.2f wall_ms_per_change=%.2f\n", changes,
                double{doc.Params().base[EmitSpeed]}, cpu / changes, wall / changes);
    return 0;
}

long PeakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs the event loop, as the program's own loop runs it, until `done`
// says so (looked at every 5 ms).
void RunUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    look.start(5);
    if (!done()) loop.exec();
}

// Opened on CURRENT: the time until every thumbnail in sight is in.
double InSight(const QString& gameDir, const QString& current) {
    QElapsedTimer clock;
    clock.start();
    TextureBrowser browser(nullptr, {gameDir.toStdString()}, current);
    browser.show();
    auto* list = browser.findChild<QListWidget*>("textureList");
    // Until its thumbnail comes, an entry shows a plain grey square.
    const auto allIn = [&] {
        if (!browser.Listed()) return false;
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            if (list->visualItemRect(item).intersects(list->viewport()->rect()) &&
                item->icon().pixmap(64).toImage().pixel(0, 0) == qRgb(75, 75, 75))
                return false;
        }
        return true;
    };
    RunUntil([&] { return allIn() || browser.ThumbnailsDone(); });
    return clock.nsecsElapsed() / 1e6;
}

// The texture browser opened over the editor, whose preview plays 1,000
// particles meanwhile, as a user has it: the time until its list shows and
// until its last thumbnail is in, the share of a core the whole process
// took meanwhile, and the preview's frames meanwhile.
int Browse(const QString& gameDir) {
    EffectDocument doc;
    NewEffect(doc, {1, 1000});
    RecentFileList recent;
    MainWindow frame(doc, recent, false);
    SizeForPreview(frame);
    RunFor(0.5);
    int frames = 0;
    int late = 0;
    QElapsedTimer sinceSwap;
    sinceSwap.start();
    QObject::connect(frame.View(), &QOpenGLWindow::frameSwapped, [&] {
        ++frames;
        if (sinceSwap.nsecsElapsed() > 25000000) ++late;
        sinceSwap.restart();
    });

    const long before = PeakKb();
    const double cpuBefore = ProcessorSeconds();
    QElapsedTimer clock;
    clock.start();
    frames = late = 0;
    sinceSwap.restart();
    TextureBrowser browser(&frame, {gameDir.toStdString()}, "");
    browser.show();
    double listed = 0;
    RunUntil([&] {
        if (listed == 0 && browser.Listed()) listed = clock.nsecsElapsed() / 1e6;
        return browser.ThumbnailsDone();
    });
    const double done = clock.nsecsElapsed() / 1e6;
    const double cpu = ProcessorSeconds() - cpuBefore;
    const long peak = PeakKb() - before;
    const double fps = frames / (done / 1000.0);
    const double latePct = frames > 1 ? 100.0 * late / (frames - 1) : 100.0;
    const auto* list = browser.findChild<QListWidget*>("textureList");
    const QString last = list->item(list->count() - 1)->toolTip();
    browser.close();
    std::printf(
        "images=%d list_ms=%.1f thumbnails_ms=%.1f peak_kb=%ld core_share=%.1f preview_fps=%.1f "
        "preview_late_pct=%.1f in_sight_ms=%.1f\n",
        browser.Count(), listed, done, peak, 100.0 * cpu / (done / 1000.0), fps, latePct,
        InSight(gameDir, last));
    return 0;
}

int Paused(double seconds) {
    EffectDocument doc;
    NewEffect(doc, {1, 1000});
    RecentFileList recent;
    MainWindow frame(doc, recent, false);
    SizeForPreview(frame);
    RunFor(0.5);
    frame.Action(CommandPlayPause)->trigger();
    RunFor(0.5);
    const double cpuBefore = ProcessorSeconds();
    QElapsedTimer clock;
    clock.start();
    RunFor(seconds);
    const double wall = clock.nsecsElapsed() / 1e9;
    std::printf("core_share=%.2f playing=%d\n", 100.0 * (ProcessorSeconds() - cpuBefore) / wall,
                frame.View()->Clock().Playing() ? 1 : 0);
    return 0;
}

int Animation(const QString& effect, const QString& gameDir, int frames) {
    EffectDocument doc;
    if (!doc.OpenDocumentFile(effect.toStdString()).ok) return 1;
    AnimationJob job;
    job.settings.gameFolders = {gameDir.toStdString()};
    job.fps = 25;
    job.duration = static_cast<float>(frames) / job.fps;
    const QString path = QDir::temp().filePath("vexlume-bench-animation.webp");
    job.path = path.toStdString();
    QElapsedTimer clock;
    clock.start();
    std::string problem;
    if (!ExportAnimation(doc, job, nullptr, problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    const double encoded = clock.nsecsElapsed() / 1e6;
    QFile::remove(path);
    clock.restart();
    OffscreenPreview preview(job.settings);
    long long sum = 0;
    for (int k = 0; k < FrameCount(job); ++k) sum += preview.Render(doc, FrameTime(job, k)).width();
    const double drawn = clock.nsecsElapsed() / 1e6;
    std::printf("frames=%d webp_ms=%.1f drawn_ms=%.1f check=%lld\n", FrameCount(job), encoded,
                drawn, sum);
    return 0;
}

int TextureMemory(const QString& dir) {
    // Runs of 128 pixels of one colour: a small file for a large picture.
    const int side = 8192;
    QByteArray tga(18, '\0');
    tga[2] = 10;
    tga[12] = static_cast<char>(side & 0xff);
    tga[13] = static_cast<char>(side >> 8);
    tga[14] = static_cast<char>(side & 0xff);
    tga[15] = static_cast<char>(side >> 8);
    tga[16] = 32;
    tga[17] = 8;
    const char run[5] = {static_cast<char>(0xff), 20, 60, 90, static_cast<char>(200)};
    for (int i = 0; i < side * side / 128; ++i) tga.append(run, 5);
    QDir().mkpath(dir + "/textures/vx");
    QFile file(dir + "/textures/vx/big.tga");
    if (!file.open(QIODevice::WriteOnly) || file.write(tga) != tga.size()) return 1;
    file.close();

    const long before = PeakKb();
    vexlume::TextureCache cache;
    const std::vector<std::string> folders = {dir.toStdString()};
    const std::vector<std::string> spellings = {"textures/vx/big.tga", "/textures/vx/big.tga",
                                                "textures/vx/big", "textures/vx/big.jpg"};
    std::vector<std::shared_ptr<const vexlume::TextureLookup>> held;
    for (const std::string& path : spellings) cache.Get(folders, path);
    cache.WaitForReadings();
    int found = 0;
    for (const std::string& path : spellings) {
        held.push_back(cache.Get(folders, path));
        found += held.back() != nullptr && held.back()->found ? 1 : 0;
    }
    std::printf("found=%d peak_kb=%ld one_copy_kb=%d\n", found, PeakKb() - before,
                side * side * 4 / 1024);
    return 0;
}

// The program's own start, as a user's plain "vexlume" takes it: the
// settings and recent files read, the rendering check, the document, the
// main window shown, to its preview's first frame. It and the two windows
// below end as the program does when timed: at once when the frame is on
// the screen.
int Startup() {
    const char* args[] = {"vexlume"};
    CommandLineInfo info;
    info.ParseCommandLine(1, args);
    EditorApp app;
    if (app.InitInstance(info) != 0) return 1;
    QObject::connect(app.MainFrame()->View(), &QOpenGLWindow::frameSwapped, &EndOnceDrawn);
    return QApplication::exec();
}

int Bare() {
    QWidget window;
    window.resize(800, 600);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    EndOnceDrawn();
}

// An empty main window with the program's menu titles and a status bar of
// its panes (a message, the camera, the three lock keys): what the first
// text on the screen costs (the fonts found and loaded).
int BareMenus() {
    QMainWindow window;
    for (const char* name : {"&File", "&Edit", "&View", "&Game", "&Help"})
        window.menuBar()->addMenu(name);
    window.statusBar()->addWidget(new QLabel("Ready"), 1);
    window.statusBar()->addPermanentWidget(
        new QLabel("Game: 0 -240 0, pitch 0, yaw 90, cg_fov 90"));
    for (int i = 0; i < 3; ++i) {
        auto* indicator = new QLabel;
        indicator->setFrameShape(QFrame::Panel);
        indicator->setFrameShadow(QFrame::Sunken);
        window.statusBar()->addPermanentWidget(indicator);
    }
    window.resize(800, 600);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    EndOnceDrawn();
}

int BareGL() {
    BareGLWindow window;
    window.resize(800, 600);
    QObject::connect(&window, &QOpenGLWindow::frameSwapped, &EndOnceDrawn);
    window.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    // As the program's own start does.
    vexlume::ReadTimeZoneOnce();
    RequestPreviewFormat();
    QApplication app(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "frames") == 0)
        return Frames(ParseCount(argv[2]), std::atof(argv[3]));
    if (argc >= 6 && std::strcmp(argv[1], "game-frames") == 0)
        return GameFrames(ParseCount(argv[2]), std::atof(argv[3]), argv[4], argv[5]);
    if (argc >= 6 && std::strcmp(argv[1], "fill-frames") == 0)
        return FillFrames(ParseCount(argv[2]), std::atof(argv[3]), argv[4], argv[5]);
    if (argc >= 6 && std::strcmp(argv[1], "fill-file") == 0)
        return FillFile(argv[2], std::atof(argv[3]), argv[4], argv[5]);
    if (argc >= 3 && std::strcmp(argv[1], "bare-frames") == 0)
        return BareFrames(std::atof(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "startup") == 0) return Startup();
    if (argc >= 3 && std::strcmp(argv[1], "panel-changes") == 0)
        return PanelChanges(std::atoi(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "browse") == 0) return Browse(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "paused") == 0) return Paused(std::atof(argv[2]));
    if (argc >= 5 && std::strcmp(argv[1], "animation") == 0)
        return Animation(argv[2], argv[3], std::atoi(argv[4]));
    if (argc >= 3 && std::strcmp(argv[1], "texture-memory") == 0) return TextureMemory(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "bare") == 0) return Bare();
    if (argc >= 2 && std::strcmp(argv[1], "bare-menus") == 0) return BareMenus();
    if (argc >= 2 && std::strcmp(argv[1], "bare-gl") == 0) return BareGL();
    std::fprintf(stderr,
                 "usage: preview_bench frames N SECONDS | game-frames N SECONDS GAMEDIR TEXTURE |"
                 " fill-frames N SECONDS GAMEDIR TEXTURE | fill-file EFFECT SECONDS GAMEDIR WxH |"
                 " bare-frames SECONDS | startup |"
                 " panel-changes N | browse GAMEDIR | paused SECONDS |"
                 " animation EFFECT GAMEDIR FRAMES | texture-memory DIR | bare | bare-menus |"
                 " bare-gl\n");
    return 2;
}
