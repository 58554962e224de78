// Draws the template gallery as the editor shows it, its thumbnails
// complete, into a PNG picture: the README's picture of it
// (scripts/readme-picture). Needs a display for the thumbnails' OpenGL.
// Arguments: the picture to write, the game folder of the textures.
#include <QApplication>
#include <QFile>
#include <QSurfaceFormat>
#include <cstdio>

#include "desktop/preview/preview_format.h"
#include "desktop/templates/template_folder.h"
#include "desktop/templates/template_gallery.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gallery_picture OUTPUT.png GAMEFOLDER\n");
        return 2;
    }
    RequestPreviewFormat();
    QApplication application(argc, argv);
    TemplateGallery gallery(nullptr, installed::TemplateFolder(),
                            {QFile::encodeName(QString::fromLocal8Bit(argv[2])).toStdString()});
    gallery.show();
    gallery.DrawAllThumbnails();
    QApplication::processEvents();
    if (!gallery.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "gallery_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
