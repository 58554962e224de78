/*
 * Draws the frames of an animation offscreen and hands each to a FrameSink, either one animated
 * WebP or one PNG per frame. ExportAnimation renders frames on the calling thread and queues up to
 * three of them. A second thread takes the frames off the queue and calls the sink's Add in frame
 * order. Only after that thread is joined does the calling thread call Finish, or Abandon on
 * cancellation or failure. That way nothing replaces the old files until every frame has been
 * written.
 */
#include "desktop/animation/animation_export.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <QBuffer>
#include <QImageWriter>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/export/frame_names.h"
#include "core/io/file_exception.h"
#include "core/io/file_writer.h"
#include "core/io/full_path.h"

namespace {

// Where the encoded frames go: one WebP, or one PNG each.
class FrameSink {
public:
    // Add takes frames in order of k; Finish is called once after the last, Abandon instead on
    // stop or failure.
    virtual ~FrameSink() = default;
    virtual bool Add(const QImage& frame, int k, std::string& problem) = 0;
    virtual bool Finish(std::string& problem) = 0;
    virtual void Abandon() = 0;
};

class WebpSink final : public FrameSink {
public:
    WebpSink(const AnimationJob& job) : m_job(job) {
        WebPAnimEncoderOptions options;
        WebPAnimEncoderOptionsInit(&options);
        // Loop count 0 makes the animation repeat without end.
        options.anim_params.loop_count = 0;  // for ever
        // Can give null, which Add then reports as its problem.
        m_encoder = WebPAnimEncoderNew(job.settings.width, job.settings.height, &options);
        WebPConfigInit(&m_config);
        m_config.lossless = job.lossless ? 1 : 0;
        // Quality is ignored for lossless output, so it is set to 0 there.
        m_config.quality = job.lossless ? 0.0f : static_cast<float>(job.quality);
        // The quickest effort: the frames are flat colours and lines.
        m_config.method = 0;
    }
    ~WebpSink() override {
        if (m_encoder != nullptr) WebPAnimEncoderDelete(m_encoder);
    }
    WebpSink(const WebpSink&) = delete;
    WebpSink& operator=(const WebpSink&) = delete;

    bool Add(const QImage& frame, int k, std::string& problem) override {
        if (m_encoder == nullptr) {
            problem = "the WebP encoder cannot be made";
            return false;
        }
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) return false;
        picture.width = frame.width();
        picture.height = frame.height();
        // ARGB pictures are needed for the import below and for lossless encoding.
        picture.use_argb = 1;
        // Reads the frame's rows bytesPerLine apart, stamped at frame k's millisecond timestamp.
        bool ok = WebPPictureImportRGB(&picture, frame.constBits(),
                                       static_cast<int>(frame.bytesPerLine())) != 0 &&
                  WebPAnimEncoderAdd(m_encoder, &picture, FrameTimestamp(m_job, k), &m_config) != 0;
        // The encoder has taken what it needs, so the picture is freed whether or not the add
        // worked.
        WebPPictureFree(&picture);
        if (!ok)
            problem = std::string("the WebP encoder failed: ") + WebPAnimEncoderGetError(m_encoder);
        return ok;
    }
    bool Finish(std::string& problem) override {
        const int frames = FrameCount(m_job);
        WebPData data;
        WebPDataInit(&data);
        // A null frame at the time after the last sets the last frame's length: 50 frames at 25
        // fps end at 2000 ms.
        if (WebPAnimEncoderAdd(m_encoder, nullptr, FrameTimestamp(m_job, frames), nullptr) == 0 ||
            WebPAnimEncoderAssemble(m_encoder, &data) == 0) {
            problem = std::string("the WebP encoder failed: ") + WebPAnimEncoderGetError(m_encoder);
            return false;
        }
        try {
            // The WebP is written whole here, so nothing on disk changes before Finish.
            vexlume::FileWriter file(vexlume::FullPath(m_job.path),
                                     vexlume::FileWriter::WriteErrors::FromSystem,
                                     vexlume::FileWriter::Durability::Plain);
            file.Write(reinterpret_cast<const char*>(data.bytes), data.size);
            file.Commit();
        } catch (const FileException& e) {
            // The encoded data is released on the failure path too.
            WebPDataClear(&data);
            problem = "File writing failed. " + e.GetErrorMessage();
            return false;
        }
        WebPDataClear(&data);
        return true;
    }
    // Nothing was written before Finish, so there is nothing to undo.
    void Abandon() override {}

private:
    const AnimationJob& m_job;
    WebPAnimEncoder* m_encoder = nullptr;
    WebPConfig m_config{};
};

// Each frame is written aside as it comes; the frames replace what was
// there all together, once the last one is written.
class PngFramesSink final : public FrameSink {
public:
    explicit PngFramesSink(const AnimationJob& job) : m_job(job) {}
    bool Add(const QImage& frame, int k, std::string& problem) override {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(frame)) {
            problem = "File writing failed. " + writer.errorString().toStdString();
            return false;
        }
        // Frame k's file name comes from the path's pattern, for example the %04d form.
        const std::string name = vexlume::FullPath(vexlume::FrameFileName(m_job.path, k));
        try {
            // Passing the group makes this commit only set the frame aside in m_frames.
            vexlume::FileWriter file(name, vexlume::FileWriter::WriteErrors::FromSystem,
                                     vexlume::FileWriter::Durability::Plain,
                                     vexlume::RealFileSystem(), &m_frames);
            file.Write(png.constData(), static_cast<std::size_t>(png.size()));
            file.Commit();
        } catch (const FileException& e) {
            problem = "File writing failed. " + e.GetErrorMessage();
            return false;
        }
        return true;
    }
    bool Finish(std::string& problem) override {
        try {
            // Replaces all the frames written aside together.
            m_frames.Commit();
        } catch (const FileException& e) {
            problem = "File writing failed. " + e.GetErrorMessage();
            return false;
        }
        return true;
    }
    // No frame replaces anything: the old ones stay, the new ones go.
    void Abandon() override { m_frames.Discard(); }

private:
    const AnimationJob& m_job;
    vexlume::FileGroup m_frames;
};

}  // namespace

// Rounded to the nearest frame and never below one: 2.0 s at 25 fps gives 50, and 0.01 s at 1 fps
// rounds to 0 and becomes 1.
int FrameCount(const AnimationJob& job) {
    const long frames = std::lround(static_cast<double>(job.duration) * job.fps);
    return static_cast<int>(std::max(1L, frames));
}

float FrameTime(const AnimationJob& job, int k) {
    // For example, start 1.5 and frame 10 at 25 fps give 1.9 s.
    return static_cast<float>(static_cast<double>(job.start) + static_cast<double>(k) / job.fps);
}

int FrameTimestamp(const AnimationJob& job, int k) {
    // Rounded per frame rather than summed, so errors don't build up: at 3 fps frame 1 is 333 ms
    // and frame 2 is 667 ms.
    return static_cast<int>(std::lround(k * 1000.0 / job.fps));
}

bool ExportAnimation(const EffectDocument& doc, const AnimationJob& job,
                     const std::function<bool(int, int)>& progress, std::string& problem,
                     std::string* textureProblem) {
    problem.clear();
    if (textureProblem != nullptr) textureProblem->clear();
    OffscreenPreview preview(job.settings);
    if (!preview.Ok()) {
        problem = "cannot render: " + preview.Problem();
        return false;
    }
    std::unique_ptr<FrameSink> sink;
    if (job.numberedFrames)
        sink = std::make_unique<PngFramesSink>(job);
    else
        sink = std::make_unique<WebpSink>(job);

    // Frames are drawn here and encoded on a second thread, a few ahead.
    constexpr std::size_t kQueued = 3;
    // The mutex guards the queue, the three flags, encodeProblem and encoded, and changed is
    // signalled on every change to them.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<int, QImage>> queue;
    bool drawingDone = false;
    bool failed = false;
    bool stop = false;
    std::string encodeProblem;
    int encoded = 0;
    std::thread encoder([&] {
        for (;;) {
            std::pair<int, QImage> frame;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return !queue.empty() || drawingDone || stop; });
                // A stop ends at once, dropping queued frames, while drawingDone alone lets the
                // queue drain first.
                if (stop || (queue.empty() && drawingDone)) return;
                frame = std::move(queue.front());
                queue.pop_front();
            }
            // Wakes the drawing loop, which may be waiting for room in the queue.
            changed.notify_all();
            std::string why;
            // Encoding runs unlocked, so the next frame can be drawn meanwhile.
            const bool ok = sink->Add(frame.second, frame.first, why);
            std::lock_guard<std::mutex> lock(mutex);
            if (!ok) {
                failed = true;
                encodeProblem = why;
                changed.notify_all();
                return;
            }
            ++encoded;
            changed.notify_all();
        }
    });

    const int total = FrameCount(job);
    bool cancelled = false;
    for (int k = 0; k < total && !cancelled; ++k) {
        // Rendering stays on this thread, and only encoding moves to the other one.
        QImage frame = preview.Render(doc, FrameTime(job, k));
        // The texture is the same in every frame: told once.
        if (k == 0 && textureProblem != nullptr)
            *textureProblem = preview.TextureProblem().toStdString();
        std::unique_lock<std::mutex> lock(mutex);
        // Holds the drawing at most kQueued frames ahead, and stops waiting once the encoder has
        // failed.
        changed.wait(lock, [&] { return queue.size() < kQueued || failed; });
        if (failed) break;
        queue.emplace_back(k, std::move(frame));
        changed.notify_all();
        // Read under the lock, and progress is called after unlocking so the callback never blocks
        // the encoder.
        const int done = encoded;
        lock.unlock();
        if (progress && !progress(done, total)) cancelled = true;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        drawingDone = true;
        // A cancel also tells the encoder to drop what is still queued.
        if (cancelled) stop = true;
    }
    changed.notify_all();
    // After the join only this thread touches the sink.
    encoder.join();
    // Reported only when every frame has been encoded.
    if (progress && !cancelled && !failed) progress(total, total);
    if (cancelled || failed) {
        sink->Abandon();
        // An empty problem means the user stopped the export.
        problem = failed ? encodeProblem : std::string();
        return false;
    }
    if (!sink->Finish(problem)) {
        // Undoes the frames written aside if the final commit fails.
        sink->Abandon();
        return false;
    }
    return true;
}
