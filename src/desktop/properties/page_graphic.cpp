#include "desktop/properties/page_graphic.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

#include "core/colour/layer_colour.h"
#include "desktop/platform/ui_services.h"
#include "desktop/properties/page_controls.h"
#include "desktop/properties/sheet_pages.h"
#include "desktop/settings/settings.h"
#include "desktop/texturebrowser/texture_browser.h"

GraphicPage::GraphicPage(QWidget* parent) : PropertyPage(sheet_pages::GraphicPage(), parent) {
    auto* basic = new QGroupBox("Basic", this);
    m_texture = MakeEdit(basic, "textureEdit", 1004, 30);
    m_blend = new QComboBox(basic);
    m_blend->setObjectName("blendCombo");
    SetControlId(m_blend, 1005);
    m_blend->setEditable(true);
    m_blend->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is the blend mode as typed: no completion, and no
    // case-blind match that would turn "BL" into "blend".
    m_blend->setCompleter(nullptr);
    m_blend->setMinimumWidth(m_blend->fontMetrics().horizontalAdvance("filter") * 3);
    auto* basicGrid = new QGridLayout(basic);
    basicGrid->addWidget(MakeLabel(basic, "Texture:", m_texture), 0, 0);
    basicGrid->addWidget(m_texture, 0, 1, 1, 2);
    // Beside the page's own fields: the way to the game's images.
    auto* browse = new QToolButton(basic);
    browse->setObjectName("textureBrowseButton");
    browse->setText("...");
    browse->setToolTip("Choose the texture from the images of the game folder");
    browse->setAccessibleName("Choose Texture");
    basicGrid->addWidget(browse, 0, 3);
    connect(browse, &QToolButton::clicked, this, [this] {
        TextureBrowser browser(this, Settings::GameFoldersToSearch(), m_texture->text());
        if (UiServices::Instance().RunDialog(browser) != QDialog::Accepted ||
            browser.Chosen().isEmpty())
            return;
        m_texture->setText(browser.Chosen());
        m_texture->setFocus();
    });
    basicGrid->addWidget(MakeLabel(basic, "Blend mode:", m_blend), 1, 0);
    basicGrid->addWidget(m_blend, 1, 1);
    basicGrid->setColumnStretch(2, 1);

    auto* tweening = new QGroupBox("Tweening", this);
    tween = new QListWidget(tweening);
    tween->setObjectName("tweenList");
    SetControlId(tween, 1007);
    tween->setSortingEnabled(true);
    tween->setSelectionMode(QAbstractItemView::SingleSelection);
    tween->setFixedHeight(tween->fontMetrics().height() * 4);
    tween->setMaximumWidth(tween->fontMetrics().horizontalAdvance("brightness") * 2);
    m_start = MakeEdit(tweening, "startEdit", 1011, 5);
    m_startSpread = MakeEdit(tweening, "startSpreadEdit", 1010, 5);
    m_end = MakeEdit(tweening, "endEdit", 1008, 5);
    m_endSpread = MakeEdit(tweening, "endSpreadEdit", 1009, 5);
    auto* tweenGrid = new QGridLayout;
    tweenGrid->addWidget(MakeLabel(tweening, "Start:", m_start), 0, 0);
    tweenGrid->addWidget(m_start, 0, 1);
    tweenGrid->addWidget(MakeLabel(tweening, "Spread:", m_startSpread), 0, 2);
    tweenGrid->addWidget(m_startSpread, 0, 3);
    tweenGrid->addWidget(MakeLabel(tweening, "End:", m_end), 1, 0);
    tweenGrid->addWidget(m_end, 1, 1);
    tweenGrid->addWidget(MakeLabel(tweening, "Spread:", m_endSpread), 1, 2);
    tweenGrid->addWidget(m_endSpread, 1, 3);
    m_shape = MakeShapeBox(tweening, "shapeCombo",
                           {vexlume::TweenShape::Line, vexlume::TweenShape::InAndOut,
                            vexlume::TweenShape::SmoothInAndOut, vexlume::TweenShape::Step});
    tweenGrid->addWidget(MakeLabel(tweening, "S&hape:", m_shape), 2, 0);
    tweenGrid->addWidget(m_shape, 2, 1, 1, 3);
    tweenGrid->setRowStretch(3, 1);
    auto* tweenLayout = new QHBoxLayout(tweening);
    tweenLayout->addWidget(tween);
    tweenLayout->addLayout(tweenGrid, 1);

    // The colour over the life: typed, or picked with the toolkit's dialog.
    auto* colour = new QGroupBox("Colour", this);
    m_colourStart = MakeEdit(colour, "colourStartEdit", 1014, 11);
    m_colourEnd = MakeEdit(colour, "colourEndEdit", 1015, 11);
    m_colourShape = MakeShapeBox(colour, "colourShapeCombo",
                                 {vexlume::TweenShape::Line, vexlume::TweenShape::InAndOut,
                                  vexlume::TweenShape::SmoothInAndOut, vexlume::TweenShape::Step});
    auto picker = [this, colour](QLineEdit* edit, const char* name, const char* title) {
        auto* pick = new QToolButton(colour);
        pick->setObjectName(name);
        pick->setText("...");
        pick->setToolTip("Choose the colour");
        pick->setAccessibleName(QString(title) + " Picker");
        connect(pick, &QToolButton::clicked, this, [this, edit, title] {
            const vexlume::Rgb now =
                vexlume::ParseColour(edit->text().toStdString()).value_or(vexlume::kWhite);
            QColorDialog dialog(QColor(now.r, now.g, now.b), this);
            dialog.setObjectName("colourDialog");
            dialog.setWindowTitle(title);
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            if (UiServices::Instance().RunDialog(dialog) != QDialog::Accepted) return;
            const QColor c = dialog.currentColor();
            edit->setText(QString::fromStdString(vexlume::ColourText(vexlume::Rgb{
                static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                static_cast<std::uint8_t>(c.blue())})));
            edit->setFocus();
        });
        return pick;
    };
    m_colourStartPick = picker(m_colourStart, "colourStartPickButton", "Colour at Birth");
    m_colourEndPick = picker(m_colourEnd, "colourEndPickButton", "Colour at End");
    auto* colourGrid = new QGridLayout(colour);
    colourGrid->addWidget(MakeLabel(colour, "At &birth:", m_colourStart), 0, 0);
    colourGrid->addWidget(m_colourStart, 0, 1);
    colourGrid->addWidget(m_colourStartPick, 0, 2);
    colourGrid->addWidget(MakeLabel(colour, "At &end:", m_colourEnd), 1, 0);
    colourGrid->addWidget(m_colourEnd, 1, 1);
    colourGrid->addWidget(m_colourEndPick, 1, 2);
    colourGrid->addWidget(MakeLabel(colour, "Sha&pe:", m_colourShape), 2, 0);
    colourGrid->addWidget(m_colourShape, 2, 1, 1, 2);
    colourGrid->setColumnStretch(3, 1);

    m_rotation = MakeEdit(this, "rotationEdit", 1012, 5);
    m_rotationSpread = MakeEdit(this, "rotationSpreadEdit", 1013, 5);
    auto* rotation = new QHBoxLayout;
    rotation->addWidget(MakeLabel(this, "Rotation:", m_rotation));
    rotation->addWidget(m_rotation);
    rotation->addWidget(MakeLabel(this, "Spread:", m_rotationSpread));
    rotation->addWidget(m_rotationSpread);
    rotation->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(tweening);
    layout->addWidget(colour);
    layout->addLayout(rotation);

    QWidget* order[] = {
        m_texture,   m_blend,         tween,         m_start,       m_startSpread,
        m_end,       m_endSpread,     m_shape,       m_colourStart, m_colourStartPick,
        m_colourEnd, m_colourEndPick, m_colourShape, m_rotation,    m_rotationSpread};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    AddOtherFields(layout, m_rotationSpread);
    layout->addStretch(1);

    for (QLineEdit* edit : {m_texture, m_end, m_endSpread, m_startSpread, m_start, m_rotation,
                            m_rotationSpread, m_colourStart, m_colourEnd})
        connect(edit, &QLineEdit::textChanged, this, [this] { OnChangeField(); });
    connect(m_colourShape, &QComboBox::activated, this, [this] { OnChangeField(); });
    // A shape the user picks is an edit; one the page shows is not.
    connect(m_shape, &QComboBox::activated, this, [this] { OnChangeField(); });
    // Typing in the blend box is an edit; picking an entry from its list is not.
    connect(m_blend->lineEdit(), &QLineEdit::textEdited, this, [this] { OnChangeField(); });
    UseList(tween);
    connect(m_blend, &QComboBox::currentTextChanged, this, [this] { UpdateHelp(); });
}

void GraphicPage::UpdateHelp() {
    // The opacity's help says whether the blend being typed heeds it.
    vexlume::Emitter shown = emitter;
    shown.blend = m_blend->currentText().toStdString();
    ShowHelp(shown);
}

void GraphicPage::OnInitDialog() {
    // The blend suggestions come with the controls, before the first show.
    m_blend->addItems({"add", "blend", "filter"});
    PropertyPage::OnInitDialog();
}
