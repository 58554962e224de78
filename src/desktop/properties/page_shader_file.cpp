#include "desktop/properties/page_shader_file.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "core/engine/game_names.h"
#include "desktop/properties/page_controls.h"
#include "desktop/properties/sheet_pages.h"

ShaderFilePage::ShaderFilePage(QWidget* parent) : PropertyPage(sheet_pages::ShaderPage(), parent) {
    auto* q3map = new QGroupBox("Q3Map", this);
    m_mapDir = MakeEdit(q3map, "mapDirEdit", 1014, 15);
    m_effectName = MakeEdit(q3map, "effectNameEdit", 1015, 15);
    m_reference = MakeEdit(q3map, "referenceEdit", 1018, 25);
    m_reference->setReadOnly(true);
    auto* q3mapLayout = new QVBoxLayout(q3map);
    q3mapLayout->addWidget(MakeLabel(q3map, "Map texture directory:", m_mapDir));
    q3mapLayout->addWidget(m_mapDir);
    q3mapLayout->addWidget(MakeLabel(q3map, "Effect name:", m_effectName));
    q3mapLayout->addWidget(m_effectName);
    q3mapLayout->addWidget(MakeLabel(q3map, "Your shader will be referenced as:", m_reference));
    q3mapLayout->addWidget(m_reference);

    auto* editor = new QGroupBox("Editor", this);
    m_editorImage = MakeEdit(editor, "editorImageEdit", 1016, 25);
    auto* editorLayout = new QVBoxLayout(editor);
    editorLayout->addWidget(MakeLabel(editor, "Editor image:", m_editorImage));
    editorLayout->addWidget(m_editorImage);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(q3map);
    layout->addWidget(editor);

    setTabOrder(m_mapDir, m_effectName);
    setTabOrder(m_effectName, m_reference);
    setTabOrder(m_reference, m_editorImage);
    AddOtherFields(layout, m_editorImage);
    layout->addStretch(1);

    for (QLineEdit* edit : {m_mapDir, m_effectName, m_editorImage})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!IsExchanging()) UpdateReference();
        });
}

void ShaderFilePage::AfterExchange(bool read) {
    if (!read) {
        const QString reference = ShownText(referenceText);
        if (m_reference->text() != reference) m_reference->setText(reference);
        return;
    }
    // The longest shader name the exports would write, once the typing is
    // checked.
    if (m_composing) return;
    if (auto problem = vexlume::CheckShaderNames(emitter.mapDir, emitter.effectName + layerPart,
                                                 particleCount))
        Refuse(m_mapDir, *problem);
}

void ShaderFilePage::OnInitDialog() {
    PropertyPage::OnInitDialog();
    UpdateReference();
}

// Showing changes only the reference line: the edit being typed into keeps
// its text and its caret.
void ShaderFilePage::UpdateReference() {
    m_composing = true;
    const bool read = UpdateData(true);
    m_composing = false;
    if (!read) return;
    referenceText = "textures/" + emitter.mapDir + "/" + emitter.effectName + layerPart + "_#";
    UpdateData(false);
}
