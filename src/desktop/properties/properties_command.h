#pragma once

#include "core/document/particle_doc.h"

class CPropertySheet;
class CPageEmitter;
class CPageGraphic;
class CPageShaderFile;
class QUndoStack;
class QWidget;

// Edit > Properties: the sheet with its three pages, filled from the
// document and applied back to it. It owns the sheet and the pages while the
// command runs; the four pointers are null at any other time.
class CPropertiesCommand final : public CParticleDoc::PropertiesHandler {
public:
    void OnEditProperties(CParticleDoc& doc) override;
    bool ApplyProperties(CParticleDoc& doc) override;

    CPropertySheet* m_pSheet = nullptr;
    CPageEmitter* m_pPageEmitter = nullptr;
    CPageGraphic* m_pPageGraphic = nullptr;
    CPageShaderFile* m_pPageShaderFile = nullptr;
    // Where each apply goes as a step that can be undone; none: no undo.
    QUndoStack* m_pUndoStack = nullptr;
};
