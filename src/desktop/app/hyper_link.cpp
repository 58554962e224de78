/*
 * A QLabel that behaves as a link: a mouse release inside it, or Space or Return while it has
 * focus, goes through OnClicked. At the first click, an empty url is filled from the label's text.
 * Once the desktop opens the address, visited switches the text colour through the palette; a
 * failed open only beeps.
 */
#include "desktop/app/hyper_link.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "desktop/platform/ui_services.h"

HyperLink::HyperLink(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    ApplyColour();
}

void HyperLink::ApplyColour() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, CurrentColour());
    setPalette(colours);
}

void HyperLink::OnClicked() {
    if (url.isEmpty()) url = text();
    if (UiServices::Instance().OpenUrl(url)) {
        visited = true;
        ApplyColour();
        update();
    } else {
        UiServices::Instance().Beep();
    }
}

void HyperLink::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only inside the label, so pressing and then dragging off the link does not
    // open it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClicked();
    QLabel::mouseReleaseEvent(event);
}

void HyperLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
        OnClicked();
        return;
    }
    QLabel::keyPressEvent(event);
}
