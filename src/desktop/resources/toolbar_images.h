#pragma once

#include <QIcon>

#include <QImage>

// The toolbar's images of 16 by 15 pixels: New, Open, Save, About, drawn
// for the screen's scale.
QIcon ToolbarImage(int index);
// One of them drawn at a whole scale (1: 16 by 15 pixels), for tests.
QImage DrawToolbarImage(int index, int scale);

// The playback bar's images, drawn as the toolbar's: asking the style for
// its media icons searches the desktop's icon theme, a cost the window's
// first frame need not wait for.
enum class MediaImage { Restart, StepBack, Play, Pause, StepForward };
QIcon PlaybackImage(MediaImage image);
