#include "desktop/properties/properties_command.h"

#include <QApplication>
#include <QUndoStack>

#include "core/properties/transfer.h"
#include "desktop/history/effect_edit_command.h"
#include "desktop/properties/page_emitter.h"
#include "desktop/properties/page_graphic.h"
#include "desktop/properties/page_shader_file.h"
#include "desktop/properties/property_sheet.h"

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

void CPropertiesCommand::OnEditProperties(CParticleDoc& doc) {
    PropertiesScope scope(*this);
    m_pPageEmitter = new CPageEmitter;
    m_pPageGraphic = new CPageGraphic;
    m_pPageShaderFile = new CPageShaderFile;
    m_pSheet = new CPropertySheet("Properties", QApplication::activeWindow());
    m_pSheet->AddPage(m_pPageEmitter);
    m_pSheet->AddPage(m_pPageGraphic);
    m_pSheet->AddPage(m_pPageShaderFile);
    TransferToPages(doc, *m_pPageEmitter, *m_pPageGraphic, *m_pPageShaderFile);
    m_pPageShaderFile->m_nParticleCount = doc.m_nParticles;
    // The Emitter and Graphic pages apply the document on every apply
    // notification; the Shader page applies nothing of its own.
    m_pPageEmitter->m_applyHook = [&doc] { doc.ApplyProperties(); };
    m_pPageGraphic->m_applyHook = [&doc] { doc.ApplyProperties(); };

    if (m_pSheet->DoModal() == QDialog::Accepted) doc.ApplyProperties();
}

bool CPropertiesCommand::ApplyProperties(CParticleDoc& doc) {
    if (m_pSheet == nullptr) return false;
    // Without an undo stack there is nothing to remember.
    EffectSnapshot before = m_pUndoStack ? TakeSnapshot(doc) : EffectSnapshot{};
    ApplyPageValues(doc, *m_pPageEmitter, *m_pPageGraphic, *m_pPageShaderFile);
    // The applies of one press of Apply or OK (a page's, another page's,
    // the one after OK) are one step; each press is a step of its own.
    if (m_pUndoStack)
        m_pUndoStack->push(new EffectEditCommand(doc, "Properties", std::move(before),
                                                 TakeSnapshot(doc), m_pSheet->PressKey()));
    return true;
}
