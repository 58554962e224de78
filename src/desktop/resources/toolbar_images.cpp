/*
 * Draws the toolbar and playback images in code instead of loading files. Each image is a plain
 * function that paints in a 16 by 15 design space. DrawnIconEngine wraps one such function so that
 * a QIcon can ask for any size and get it painted afresh at that size. ToolbarImage and
 * PlaybackImage pick the function by index or by enum and hand Qt an icon that owns a new engine.
 * DrawToolbarImage paints the same functions straight into a QImage at a whole-number scale.
 */
#include "desktop/resources/toolbar_images.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

void DrawNew(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The page's top-right corner is cut off; the two lines below draw the fold.
    p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 13}, {3, 13}}));
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
}

void DrawOpen(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(230, 190, 60));
    p.drawPolygon(QPolygon({{1, 3}, {5, 3}, {6, 4}, {12, 4}, {12, 12}, {1, 12}}));
    p.setBrush(QColor(250, 220, 110));
    // The lighter front flap is drawn after the folder's back so that it covers it.
    p.drawPolygon(QPolygon({{3, 7}, {15, 7}, {12, 12}, {1, 12}}));
}

void DrawSave(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(40, 60, 160));
    p.drawRect(1, 1, 13, 12);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(4, 9, 7, 4);
}

void DrawAbout(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 200));
    p.drawEllipse(1, 0, 14, 14);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    // The question mark is centred in the same rectangle as the circle, so it stays inside the
    // circle.
    p.drawText(QRect(1, 0, 14, 14), Qt::AlignCenter, "?");
}

// The playback images: dark shapes on a 16 by 15 design, smoothed.
void MediaShapes(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 50));
}

void DrawRestart(QPainter& p) {
    MediaShapes(p);
    p.drawRect(QRectF(2, 2.5, 2, 10));
    p.drawPolygon(QPolygonF({{13, 2.5}, {13, 12.5}, {4.5, 7.5}}));
}

void DrawStepBack(QPainter& p) {
    MediaShapes(p);
    p.drawPolygon(QPolygonF({{8, 2.5}, {8, 12.5}, {1, 7.5}}));
    p.drawPolygon(QPolygonF({{15, 2.5}, {15, 12.5}, {8, 7.5}}));
}

void DrawPlay(QPainter& p) {
    MediaShapes(p);
    p.drawPolygon(QPolygonF({{3.5, 1.5}, {3.5, 13.5}, {13.5, 7.5}}));
}

void DrawPause(QPainter& p) {
    MediaShapes(p);
    p.drawRect(QRectF(3.5, 2, 3, 11));
    p.drawRect(QRectF(9.5, 2, 3, 11));
}

void DrawStepForward(QPainter& p) {
    MediaShapes(p);
    p.drawPolygon(QPolygonF({{1, 2.5}, {1, 12.5}, {8, 7.5}}));
    p.drawPolygon(QPolygonF({{8, 2.5}, {8, 12.5}, {15, 7.5}}));
}

// Draws an image in its 16 by 15 design at whatever size is asked, so that
// a screen at twice the scale gets 32 by 30 pixels drawn, not 16 by 15
// blown up.
class DrawnIconEngine final : public QIconEngine {
public:
    explicit DrawnIconEngine(void (*draw)(QPainter&)) : m_draw(draw) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->translate(rect.topLeft());
        // Maps the 16 by 15 design onto the requested rectangle. A 32 by 30 rect gives a scale of
        // 2 on each axis, and a rect of another aspect ratio stretches the drawing. save and
        // restore hand the caller's transform back unchanged.
        painter->scale(rect.width() / 16.0, rect.height() / 15.0);
        m_draw(*painter);
        painter->restore();
    }
    // Paints into a transparent pixmap of exactly the requested size through paint(), so both ways
    // of asking share one drawing.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    // Claims that every size is available, so Qt paints at the size asked for.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The engine's only state is the function pointer, so a clone is an independent copy.
    QIconEngine* clone() const override { return new DrawnIconEngine(m_draw); }

private:
    void (*m_draw)(QPainter&);
};

}  // namespace

QIcon ToolbarImage(int index) {
    switch (index) {
        case 0:
            return QIcon(new DrawnIconEngine(DrawNew));
        case 1:
            return QIcon(new DrawnIconEngine(DrawOpen));
        case 2:
            return QIcon(new DrawnIconEngine(DrawSave));
        // Any index other than 0 to 2, negative ones included, gives the About image.
        default:
            return QIcon(new DrawnIconEngine(DrawAbout));
    }
}

QIcon PlaybackImage(MediaImage image) {
    switch (image) {
        case MediaImage::Restart:
            return QIcon(new DrawnIconEngine(DrawRestart));
        case MediaImage::StepBack:
            return QIcon(new DrawnIconEngine(DrawStepBack));
        case MediaImage::Play:
            return QIcon(new DrawnIconEngine(DrawPlay));
        case MediaImage::Pause:
            return QIcon(new DrawnIconEngine(DrawPause));
        case MediaImage::StepForward:
            // StepForward breaks out instead of returning, so a value outside the enum, as a cast
            // could produce, still gets an icon after the switch.
            break;
    }
    return QIcon(new DrawnIconEngine(DrawStepForward));
}

QImage DrawToolbarImage(int index, int scale) {
    QImage image(16 * scale, 15 * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    void (*draws[])(QPainter&) = {DrawNew, DrawOpen, DrawSave, DrawAbout};
    // Indexes outside 0 to 3 are clamped to 3, the About image, as in ToolbarImage's default. The
    // clamp keeps the four-entry array in bounds.
    draws[index < 0 || index > 3 ? 3 : index](painter);
    return image;
}
