#pragma once

#include <functional>
#include <string>

#include "desktop/preview/offscreen_preview.h"

class EffectDocument;

// An animation of the preview: frames from a start time over a duration at
// a frame rate, each drawn as -render draws a picture (frame k at clock time
// start + k / fps), written as one animated WebP (libwebp's animation
// encoder, lossless or at a quality) or as numbered PNG pictures. Frames are
// encoded on a second thread while the next ones are drawn.
struct AnimationJob {
    PreviewSettings settings;
    float start = 0.0f;
    float duration = 1.0f;
    int fps = 25;
    std::string path;             // the WebP file, or the frames' name with %d or %04d
    bool numberedFrames = false;  // PNG pictures rather than one WebP
    bool lossless = true;
    int quality = 90;  // 0 to 100, when not lossless
};

// The number of frames of a job, at least one.
int FrameCount(const AnimationJob& job);
// The clock time of frame k.
float FrameTime(const AnimationJob& job, int k);
// When frame k starts in the WebP, in milliseconds.
int FrameTimestamp(const AnimationJob& job, int k);

// Draws and writes the animation. `progress` hears (frames done, frames in
// all) and may return false to stop. Only a whole animation replaces what
// was there: the WebP file once it is complete, the numbered frames all
// together once every one is written (see FileGroup); a stopped or failed
// export leaves every file as it was and no new one. Returns false with the
// reason (empty when stopped). `textureProblem`, when given, hears what the
// frames could not show (a missing texture), as a picture's status says it;
// empty when they show everything.
bool ExportAnimation(const EffectDocument& doc, const AnimationJob& job,
                     const std::function<bool(int done, int total)>& progress, std::string& problem,
                     std::string* textureProblem = nullptr);
