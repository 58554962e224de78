#pragma once

class QWindow;

// The colour the window system itself fills a native window with where
// nothing has been drawn yet, before the program's first frame in it (on
// X11; elsewhere nothing is done). Called between the window's creation and
// its showing. Clear() gives the window back its own way (no fill: what was
// drawn stays while a frame is made).
void SetWindowSystemBackground(QWindow& window, int red, int green, int blue);
void ClearWindowSystemBackground(QWindow& window);
