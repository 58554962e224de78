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
#include "desktop/launch/settings.h"
#include "desktop/platform/ui_services.h"
#include "desktop/properties/page_controls.h"
#include "desktop/properties/sheet_pages.h"
#include "desktop/texturebrowser/texture_browser.h"

CPageGraphic::CPageGraphic(QWidget* parent) : CPropertyPage(sheet_pages::GraphicPage(), parent) {
    auto* basic = new QGroupBox("Basic", this);
    m_pTexture = MakeEdit(basic, "textureEdit", 1004, 30);
    m_pBlend = new QComboBox(basic);
    m_pBlend->setObjectName("blendCombo");
    SetControlId(m_pBlend, 1005);
    m_pBlend->setEditable(true);
    m_pBlend->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is the blend mode as typed: no completion, and no
    // case-blind match that would turn "BL" into "blend".
    m_pBlend->setCompleter(nullptr);
    m_pBlend->setMinimumWidth(m_pBlend->fontMetrics().horizontalAdvance("filter") * 3);
    auto* basicGrid = new QGridLayout(basic);
    basicGrid->addWidget(MakeLabel(basic, "Texture:", m_pTexture), 0, 0);
    basicGrid->addWidget(m_pTexture, 0, 1, 1, 2);
    // Beside the page's own fields: the way to the game's images.
    auto* browse = new QToolButton(basic);
    browse->setObjectName("textureBrowseButton");
    browse->setText("...");
    browse->setToolTip("Choose the texture from the images of the game folder");
    browse->setAccessibleName("Choose Texture");
    basicGrid->addWidget(browse, 0, 3);
    connect(browse, &QToolButton::clicked, this, [this] {
        TextureBrowser browser(this, Settings::GameFoldersToSearch(), m_pTexture->text());
        if (UiServices::Instance().RunDialog(browser) != QDialog::Accepted ||
            browser.Chosen().isEmpty())
            return;
        m_pTexture->setText(browser.Chosen());
        m_pTexture->setFocus();
    });
    basicGrid->addWidget(MakeLabel(basic, "Blend mode:", m_pBlend), 1, 0);
    basicGrid->addWidget(m_pBlend, 1, 1);
    basicGrid->setColumnStretch(2, 1);

    auto* tweening = new QGroupBox("Tweening", this);
    m_listTween = new QListWidget(tweening);
    m_listTween->setObjectName("tweenList");
    SetControlId(m_listTween, 1007);
    m_listTween->setSortingEnabled(true);
    m_listTween->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listTween->setFixedHeight(m_listTween->fontMetrics().height() * 4);
    m_listTween->setMaximumWidth(m_listTween->fontMetrics().horizontalAdvance("brightness") * 2);
    m_pStart = MakeEdit(tweening, "startEdit", 1011, 5);
    m_pStartSpread = MakeEdit(tweening, "startSpreadEdit", 1010, 5);
    m_pEnd = MakeEdit(tweening, "endEdit", 1008, 5);
    m_pEndSpread = MakeEdit(tweening, "endSpreadEdit", 1009, 5);
    auto* tweenGrid = new QGridLayout;
    tweenGrid->addWidget(MakeLabel(tweening, "Start:", m_pStart), 0, 0);
    tweenGrid->addWidget(m_pStart, 0, 1);
    tweenGrid->addWidget(MakeLabel(tweening, "Spread:", m_pStartSpread), 0, 2);
    tweenGrid->addWidget(m_pStartSpread, 0, 3);
    tweenGrid->addWidget(MakeLabel(tweening, "End:", m_pEnd), 1, 0);
    tweenGrid->addWidget(m_pEnd, 1, 1);
    tweenGrid->addWidget(MakeLabel(tweening, "Spread:", m_pEndSpread), 1, 2);
    tweenGrid->addWidget(m_pEndSpread, 1, 3);
    m_pShape = MakeShapeBox(tweening, "shapeCombo",
                            {vexlume::TweenShape::Line, vexlume::TweenShape::InAndOut,
                             vexlume::TweenShape::SmoothInAndOut, vexlume::TweenShape::Step});
    tweenGrid->addWidget(MakeLabel(tweening, "S&hape:", m_pShape), 2, 0);
    tweenGrid->addWidget(m_pShape, 2, 1, 1, 3);
    tweenGrid->setRowStretch(3, 1);
    auto* tweenLayout = new QHBoxLayout(tweening);
    tweenLayout->addWidget(m_listTween);
    tweenLayout->addLayout(tweenGrid, 1);

    // The colour over the life: typed, or picked with the toolkit's dialog.
    auto* colour = new QGroupBox("Colour", this);
    m_pColourStart = MakeEdit(colour, "colourStartEdit", 1014, 11);
    m_pColourEnd = MakeEdit(colour, "colourEndEdit", 1015, 11);
    m_pColourShape = MakeShapeBox(colour, "colourShapeCombo",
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
    m_pColourStartPick = picker(m_pColourStart, "colourStartPickButton", "Colour at Birth");
    m_pColourEndPick = picker(m_pColourEnd, "colourEndPickButton", "Colour at End");
    auto* colourGrid = new QGridLayout(colour);
    colourGrid->addWidget(MakeLabel(colour, "At &birth:", m_pColourStart), 0, 0);
    colourGrid->addWidget(m_pColourStart, 0, 1);
    colourGrid->addWidget(m_pColourStartPick, 0, 2);
    colourGrid->addWidget(MakeLabel(colour, "At &end:", m_pColourEnd), 1, 0);
    colourGrid->addWidget(m_pColourEnd, 1, 1);
    colourGrid->addWidget(m_pColourEndPick, 1, 2);
    colourGrid->addWidget(MakeLabel(colour, "Sha&pe:", m_pColourShape), 2, 0);
    colourGrid->addWidget(m_pColourShape, 2, 1, 1, 2);
    colourGrid->setColumnStretch(3, 1);

    m_pRotation = MakeEdit(this, "rotationEdit", 1012, 5);
    m_pRotationSpread = MakeEdit(this, "rotationSpreadEdit", 1013, 5);
    auto* rotation = new QHBoxLayout;
    rotation->addWidget(MakeLabel(this, "Rotation:", m_pRotation));
    rotation->addWidget(m_pRotation);
    rotation->addWidget(MakeLabel(this, "Spread:", m_pRotationSpread));
    rotation->addWidget(m_pRotationSpread);
    rotation->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(tweening);
    layout->addWidget(colour);
    layout->addLayout(rotation);

    QWidget* order[] = {
        m_pTexture,   m_pBlend,         m_listTween,    m_pStart,       m_pStartSpread,
        m_pEnd,       m_pEndSpread,     m_pShape,       m_pColourStart, m_pColourStartPick,
        m_pColourEnd, m_pColourEndPick, m_pColourShape, m_pRotation,    m_pRotationSpread};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    AddOtherFields(layout, m_pRotationSpread);
    layout->addStretch(1);

    for (QLineEdit* edit : {m_pTexture, m_pEnd, m_pEndSpread, m_pStartSpread, m_pStart, m_pRotation,
                            m_pRotationSpread, m_pColourStart, m_pColourEnd})
        connect(edit, &QLineEdit::textChanged, this, [this] { OnChangeField(); });
    connect(m_pColourShape, &QComboBox::activated, this, [this] { OnChangeField(); });
    // A shape the user picks is an edit; one the page shows is not.
    connect(m_pShape, &QComboBox::activated, this, [this] { OnChangeField(); });
    // Typing in the blend box is an edit; picking an entry from its list is not.
    connect(m_pBlend->lineEdit(), &QLineEdit::textEdited, this, [this] { OnChangeField(); });
    UseList(m_listTween);
    connect(m_pBlend, &QComboBox::currentTextChanged, this, [this] { UpdateHelp(); });
}

void CPageGraphic::UpdateHelp() {
    // The opacity's help says whether the blend being typed heeds it.
    vexlume::Emitter shown = m_emitter;
    shown.m_strBlend = m_pBlend->currentText().toStdString();
    ShowHelp(shown);
}

void CPageGraphic::OnInitDialog() {
    // The blend suggestions come with the controls, before the first show.
    m_pBlend->addItems({"add", "blend", "filter"});
    CPropertyPage::OnInitDialog();
}
