#pragma once

// Asks for the kind of OpenGL context the preview draws with (a
// double-buffered RGBA context with the fixed-function pipeline), for every
// context made from now on; before the application object is made.
void RequestPreviewFormat();
