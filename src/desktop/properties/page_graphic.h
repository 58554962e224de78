#pragma once

#include "desktop/properties/property_page.h"

// The Graphic page: texture, blend mode, texture rotation, the start and end
// values of the three tweens and the colour; below them the frames of a
// numbered texture. Its controls are its layout's (sheet_pages::GraphicPage)
// and, beside them, the texture's browse button and the colour pickers.
class GraphicPage : public PropertyPage {
    Q_OBJECT
public:
    explicit GraphicPage(QWidget* parent = nullptr);

protected:
    QWidget* MakeExtra(const sheet_pages::Cell& cell, QWidget* parent) override;

private:
    QWidget* MakeBrowseButton(QWidget* parent);
    // A button that picks the colour of `edit` with the toolkit's dialog.
    QWidget* MakePicker(QWidget* parent, const char* edit, const char* title);
};
