#pragma once

// Waiting for the preview to show what it shows now, every texture in it.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTest>

#include "desktop/preview/particle_view_frame.h"

namespace vexlume::test {

// Draws the preview until a frame painted after the call had every texture
// it asked for, and nothing more is on its way. A frame asks for what it
// lacks (a texture first seen, a finer level of one, a layer shown again)
// and the reading ends on the cache's own thread, so this waits on those
// events, one frame after each reading, not on a count of frames. A frame
// the renderer still works on was painted before the last change: it is
// let finish first, so that the frame counted is one painted since. The
// deadline only ends a test that would otherwise never end.
inline void DrawSettled(PreviewFrame& view, int deadlineMs = 60000) {
    const QDeadlineTimer deadline(deadlineMs);
    for (;;) {
        while (!deadline.hasExpired() && view.FrameInFlight()) QTest::qWait(2);
        view.Textures().WaitForReadings();
        const long long start = view.FramesDrawn();
        view.update();
        while (!deadline.hasExpired() && (view.FramesDrawn() == start || view.FrameInFlight()))
            QTest::qWait(2);
        ASSERT_GT(view.FramesDrawn(), start) << "no frame was drawn";
        if (!view.Painter().TexturePending() && !view.FrameInFlight()) return;
        ASSERT_FALSE(deadline.hasExpired()) << "a texture is still on its way";
    }
}

}  // namespace vexlume::test
