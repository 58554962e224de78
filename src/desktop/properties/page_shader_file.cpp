#include "desktop/properties/page_shader_file.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "desktop/properties/data_exchange.h"
#include "desktop/properties/field_help.h"
#include "desktop/properties/page_controls.h"

CPageShaderFile::CPageShaderFile(QWidget* parent) : CPropertyPage("Shader", parent) {
    setObjectName("pageShader");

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
    for (QLineEdit* field : {m_pMapDir, m_pEffectName, m_pReference, m_pEditorImage})
        field_help::Show(
            field, field_help::Sheet(field->objectName().toUtf8().constData(), -1, m_emitter));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(q3map);
    layout->addWidget(editor);
    layout->addStretch(1);

    setTabOrder(m_pMapDir, m_pEffectName);
    setTabOrder(m_pEffectName, m_pReference);
    setTabOrder(m_pReference, m_pEditorImage);

    for (QLineEdit* edit : {m_pMapDir, m_pEffectName, m_pEditorImage})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!IsExchanging()) UpdateReference();
        });
}

void CPageShaderFile::DoDataExchange(CDataExchange& dx) {
    // While the reference line follows the typing, the text is read as it
    // stands; the game's rules are checked when the page is left or applied.
    dx.Text(m_pEditorImage, m_strEditorImage);
    if (!m_bComposing) dx.GameText(vexlume::EffectField::EditorImage, m_strEditorImage);
    dx.Text(m_pEffectName, m_strEffectName);
    if (!m_bComposing) dx.GameText(vexlume::EffectField::EffectName, m_strEffectName);
    dx.Text(m_pReference, m_strReference);
    dx.Text(m_pMapDir, m_strMapDir);
    if (!m_bComposing) {
        dx.GameText(vexlume::EffectField::MapFolder, m_strMapDir);
        dx.ShaderNames(m_strMapDir, m_strEffectName + m_strLayerPart, m_nParticleCount);
    }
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
    m_strReference = "textures/" + m_strMapDir + "/" + m_strEffectName + m_strLayerPart + "_#";
    UpdateData(false);
}
