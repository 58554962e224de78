#include "desktop/properties/page_shader_file.h"

#include <QLineEdit>

#include "core/engine/game_names.h"
#include "desktop/properties/sheet_pages.h"

ShaderFilePage::ShaderFilePage(QWidget* parent) : PropertyPage(sheet_pages::ShaderPage(), parent) {
    BuildLayout();
    m_mapDir = findChild<QLineEdit*>("mapDirEdit");
    m_reference = findChild<QLineEdit*>("referenceEdit");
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
