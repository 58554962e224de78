#include "desktop/properties/properties_command.h"

#include <QApplication>

#include "core/document/particle_doc.h"
#include "core/writers/export_checks.h"
#include "desktop/history/effect_edit_command.h"
#include "desktop/properties/page_emitter.h"
#include "desktop/properties/page_graphic.h"
#include "desktop/properties/page_shader_file.h"
#include "desktop/properties/property_sheet.h"
#include "desktop/properties/sheet_pages.h"

namespace {

// Leaves the command's four pointers null however the command ends.
struct PropertiesScope {
    explicit PropertiesScope(CPropertiesCommand& command) : m_command(command) {}
    ~PropertiesScope() {
        delete m_command.m_pSheet;  // owns the pages
        m_command.m_pSheet = nullptr;
        m_command.m_pPageEmitter = nullptr;
        m_command.m_pPageGraphic = nullptr;
        m_command.m_pPageShaderFile = nullptr;
    }
    PropertiesScope(const PropertiesScope&) = delete;
    PropertiesScope& operator=(const PropertiesScope&) = delete;
    CPropertiesCommand& m_command;
};

}  // namespace

void CPropertiesCommand::OnEditProperties(CParticleDoc& doc, std::size_t layer) {
    PropertiesScope scope(*this);
    m_layer = layer;
    m_pressBefore.reset();
    m_pPageEmitter = new CPageEmitter;
    m_pPageGraphic = new CPageGraphic;
    m_pPageShaderFile = new CPageShaderFile;
    QString caption = "Properties";
    if (doc.LayerCount() > 1) caption += " - " + QString::fromStdString(doc.LayerAt(layer).name);
    m_pSheet = new CPropertySheet(caption, QApplication::activeWindow());
    m_pSheet->AddPage(m_pPageEmitter);
    m_pSheet->AddPage(m_pPageGraphic);
    m_pSheet->AddPage(m_pPageShaderFile);
    // Each page edits a copy of its own.
    for (CPropertyPage* page :
         std::initializer_list<CPropertyPage*>{m_pPageEmitter, m_pPageGraphic, m_pPageShaderFile})
        page->m_emitter = doc.Params(layer);
    m_pPageShaderFile->m_nParticleCount = doc.Params(layer).m_nParticles;
    m_pPageShaderFile->m_strLayerPart = vexlume::LayerNamePart(doc.GetEffect(), layer);
    // The Emitter and Graphic pages apply the effect on every apply
    // notification; the Shader page applies nothing of its own.
    m_pPageEmitter->m_applyHook = [this, &doc] { ApplyProperties(doc); };
    m_pPageGraphic->m_applyHook = [this, &doc] { ApplyProperties(doc); };
    // A press of Apply is one step; a press of OK is one with the apply
    // that follows the sheet's closing.
    QObject::connect(m_pSheet, &CPropertySheet::Applied, m_pSheet, [this, &doc](bool closing) {
        if (!closing) EndPress(doc);
    });

    if (m_pSheet->DoModal() == QDialog::Accepted) ApplyProperties(doc);
    EndPress(doc);
}

bool CPropertiesCommand::ApplyProperties(CParticleDoc& doc) {
    if (m_pSheet == nullptr) return false;
    if (!m_pressBefore) m_pressBefore = doc.GetEffect();
    doc.SetParams(
        sheet_pages::PageValues(doc.Params(m_layer), {{"Emitter", &m_pPageEmitter->m_emitter},
                                                      {"Graphic", &m_pPageGraphic->m_emitter},
                                                      {"Shader", &m_pPageShaderFile->m_emitter}}),
        m_layer);
    // Every apply draws the particles anew and marks the effect modified,
    // also when no value changed.
    doc.GenerateParticles(m_layer);
    doc.SetModifiedFlag(true);
    return true;
}

void CPropertiesCommand::EndPress(CParticleDoc& doc) {
    if (!m_pressBefore) return;
    PushEffectStep(m_pUndoStack, doc, "Properties", std::move(*m_pressBefore));
    m_pressBefore.reset();
}
