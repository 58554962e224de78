#include "desktop/properties/page_shader_file.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "core/engine/game_names.h"
#include "desktop/properties/page_controls.h"
#include "desktop/properties/sheet_pages.h"

CPageShaderFile::CPageShaderFile(QWidget* parent)
    : CPropertyPage(sheet_pages::ShaderPage(), parent) {
    auto* q3map = new QGroupBox("Q3Map", this);
    m_pMapDir = MakeEdit(q3map, "mapDirEdit", 1014, 15);
    m_pEffectName = MakeEdit(q3map, "effectNameEdit", 1015, 15);
    m_pReference = MakeEdit(q3map, "referenceEdit", 1018, 25);
    m_pReference->setReadOnly(true);
    auto* q3mapLayout = new QVBoxLayout(q3map);
    q3mapLayout->addWidget(MakeLabel(q3map, "Map texture directory:", m_pMapDir));
    q3mapLayout->addWidget(m_pMapDir);
    q3mapLayout->addWidget(MakeLabel(q3map, "Effect name:", m_pEffectName));
    q3mapLayout->addWidget(m_pEffectName);
    q3mapLayout->addWidget(MakeLabel(q3map, "Your shader will be referenced as:", m_pReference));
    q3mapLayout->addWidget(m_pReference);

    auto* editor = new QGroupBox("Editor", this);
    m_pEditorImage = MakeEdit(editor, "editorImageEdit", 1016, 25);
    auto* editorLayout = new QVBoxLayout(editor);
    editorLayout->addWidget(MakeLabel(editor, "Editor image:", m_pEditorImage));
    editorLayout->addWidget(m_pEditorImage);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(q3map);
    layout->addWidget(editor);

    setTabOrder(m_pMapDir, m_pEffectName);
    setTabOrder(m_pEffectName, m_pReference);
    setTabOrder(m_pReference, m_pEditorImage);
    AddOtherFields(layout, m_pEditorImage);
    layout->addStretch(1);

    for (QLineEdit* edit : {m_pMapDir, m_pEffectName, m_pEditorImage})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!IsExchanging()) UpdateReference();
        });
}

void CPageShaderFile::AfterExchange(bool read) {
    if (!read) {
        const QString reference = ShownText(m_strReference);
        if (m_pReference->text() != reference) m_pReference->setText(reference);
        return;
    }
    // The longest shader name the exports would write, once the typing is
    // checked.
    if (m_bComposing) return;
    if (auto problem = vexlume::CheckShaderNames(
            m_emitter.m_strMapDir, m_emitter.m_strEffectName + m_strLayerPart, m_nParticleCount))
        Refuse(m_pMapDir, *problem);
}

void CPageShaderFile::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    UpdateReference();
}

// Showing changes only the reference line: the edit being typed into keeps
// its text and its caret.
void CPageShaderFile::UpdateReference() {
    m_bComposing = true;
    const bool read = UpdateData(true);
    m_bComposing = false;
    if (!read) return;
    m_strReference = "textures/" + m_emitter.m_strMapDir + "/" + m_emitter.m_strEffectName +
                     m_strLayerPart + "_#";
    UpdateData(false);
}
