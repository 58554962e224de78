#pragma once

#include <QIcon>

#include <QImage>

// The toolbar's images of 16 by 15 pixels: New, Open, Save, About, drawn
// for the screen's scale.
QIcon ToolbarImage(int index);
// One of them drawn at a whole scale (1: 16 by 15 pixels), for tests.
QImage DrawToolbarImage(int index, int scale);
