/*
 * Builds the Graphic page from its sheet layout and supplies the extra controls that layout names:
 * a texture browse button and two colour pickers. MakeExtra matches an extra cell's name to its
 * maker and passes any other name to the base page, which throws. Each button finds its target
 * edit by object name when clicked, runs a modal dialog through UiServices, writes an accepted
 * choice into that edit as text and gives it focus.
 */
#include "desktop/properties/page_graphic.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QToolButton>
#include <string_view>

#include "core/colour/layer_colour.h"
#include "desktop/platform/ui_services.h"
#include "desktop/properties/sheet_pages.h"
#include "desktop/settings/settings.h"
#include "desktop/texturebrowser/texture_browser.h"

GraphicPage::GraphicPage(QWidget* parent) : PropertyPage(sheet_pages::GraphicPage(), parent) {
    BuildLayout();
}

QWidget* GraphicPage::MakeExtra(const sheet_pages::Cell& cell, QWidget* parent) {
    const std::string_view name = cell.name;
    if (name == "textureBrowseButton") return MakeBrowseButton(parent);
    if (name == "colourStartPickButton")
        return MakePicker(parent, "colourStartEdit", "Colour at Birth");
    if (name == "colourEndPickButton") return MakePicker(parent, "colourEndEdit", "Colour at End");
    return PropertyPage::MakeExtra(cell, parent);
}

// Beside the page's own fields: the way to the game's images.
QWidget* GraphicPage::MakeBrowseButton(QWidget* parent) {
    auto* browse = new QToolButton(parent);
    browse->setText("...");
    browse->setToolTip("Choose the texture from the images of the game folder");
    browse->setAccessibleName("Choose Texture");
    connect(browse, &QToolButton::clicked, this, [this] {
        auto* texture = findChild<QLineEdit*>("textureEdit");
        // The browser is given the configured game folders and the edit's current text.
        TextureBrowser browser(this, Settings::GameFoldersToSearch(), texture->text());
        // A cancelled dialog or an empty choice leaves the texture as it was.
        if (UiServices::Instance().RunDialog(browser) != QDialog::Accepted ||
            browser.Chosen().isEmpty())
            return;
        texture->setText(browser.Chosen());
        texture->setFocus();
    });
    return browse;
}

QWidget* GraphicPage::MakePicker(QWidget* parent, const char* edit, const char* title) {
    auto* pick = new QToolButton(parent);
    pick->setText("...");
    pick->setToolTip("Choose the colour");
    pick->setAccessibleName(QString(title) + " Picker");
    connect(pick, &QToolButton::clicked, this, [this, edit, title] {
        auto* field = findChild<QLineEdit*>(edit);
        // Text that does not parse as a colour opens the dialog at white.
        const vexlume::Rgb now =
            vexlume::ParseColour(field->text().toStdString()).value_or(vexlume::kWhite);
        QColorDialog dialog(QColor(now.r, now.g, now.b), this);
        dialog.setObjectName("colourDialog");
        dialog.setWindowTitle(title);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (UiServices::Instance().RunDialog(dialog) != QDialog::Accepted) return;
        const QColor c = dialog.currentColor();
        // Only the red, green and blue channels go back; the dialog's alpha is ignored.
        field->setText(QString::fromStdString(vexlume::ColourText(
            vexlume::Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.blue())})));
        field->setFocus();
    });
    return pick;
}
