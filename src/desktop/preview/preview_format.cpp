/*
 * Makes one OpenGL 2.1 compatibility format, double-buffered with 8-bit red, green and blue and a
 * 24-bit depth buffer, the default for contexts made afterwards.
 */
#include "desktop/preview/preview_format.h"

#include <QSurfaceFormat>

void RequestPreviewFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}
