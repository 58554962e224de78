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
    explicit PropertiesScope(SheetCommand& command) : m_command(command) {}
    ~PropertiesScope() {
        delete m_command.sheet;  // owns the pages
        m_command.sheet = nullptr;
        m_command.pageEmitter = nullptr;
        m_command.pageGraphic = nullptr;
        m_command.pageShaderFile = nullptr;
    }
    PropertiesScope(const PropertiesScope&) = delete;
    PropertiesScope& operator=(const PropertiesScope&) = delete;

private:
    SheetCommand& m_command;
};

}  // namespace

void SheetCommand::OnEditProperties(EffectDocument& doc, std::size_t layer) {
    PropertiesScope scope(*this);
    m_layer = layer;
    m_pressBefore.reset();
    pageEmitter = new EmitterPage;
    pageGraphic = new GraphicPage;
    pageShaderFile = new ShaderFilePage;
    QString caption = "Properties";
    if (doc.LayerCount() > 1) caption += " - " + QString::fromStdString(doc.LayerAt(layer).name);
    sheet = new PropertySheet(caption, QApplication::activeWindow());
    sheet->AddPage(pageEmitter);
    sheet->AddPage(pageGraphic);
    sheet->AddPage(pageShaderFile);
    // Each page edits a copy of its own.
    for (PropertyPage* page :
         std::initializer_list<PropertyPage*>{pageEmitter, pageGraphic, pageShaderFile})
        page->emitter = doc.Params(layer);
    pageShaderFile->particleCount = doc.Params(layer).particleCount;
    pageShaderFile->layerPart = vexlume::LayerNamePart(doc.GetEffect(), layer);
    // The Emitter and Graphic pages apply the effect on every apply
    // notification; the Shader page applies nothing of its own.
    pageEmitter->applyHook = [this, &doc] { ApplyProperties(doc); };
    pageGraphic->applyHook = [this, &doc] { ApplyProperties(doc); };
    // A press of Apply is one step; a press of OK is one with the apply
    // that follows the sheet's closing.
    QObject::connect(sheet, &PropertySheet::Applied, sheet, [this, &doc](bool closing) {
        if (!closing) EndPress(doc);
    });

    if (sheet->DoModal() == QDialog::Accepted) ApplyProperties(doc);
    EndPress(doc);
}

bool SheetCommand::ApplyProperties(EffectDocument& doc) {
    if (sheet == nullptr) return false;
    if (!m_pressBefore) m_pressBefore = doc.GetEffect();
    doc.SetParams(
        sheet_pages::PageValues(doc.Params(m_layer), {{"Emitter", &pageEmitter->emitter},
                                                      {"Graphic", &pageGraphic->emitter},
                                                      {"Shader", &pageShaderFile->emitter}}),
        m_layer);
    // Every apply draws the particles anew and marks the effect modified,
    // also when no value changed.
    doc.GenerateParticles(m_layer);
    doc.SetModifiedFlag(true);
    return true;
}

void SheetCommand::EndPress(EffectDocument& doc) {
    if (!m_pressBefore) return;
    PushEffectStep(undoStack, doc, "Properties", std::move(*m_pressBefore));
    m_pressBefore.reset();
}
