#pragma once

#include <cstddef>
#include <optional>

#include "core/model/effect.h"

class EffectDocument;
class PropertySheet;
class EmitterPage;
class GraphicPage;
class ShaderFilePage;
class QUndoStack;

// Edit > Properties: the sheet with its three pages over one layer of the
// effect, filled from it and applied back to it. Every apply copies the
// pages' values into the layer, draws its particles anew and marks the
// document modified; each press of Apply or OK is one step that can be
// undone. It owns the sheet and the pages while the command runs; the four
// pointers are null at any other time.
class SheetCommand final {
public:
    void OnEditProperties(EffectDocument& doc, std::size_t layer = 0);
    // Copies the three pages' values into the layer; false when no sheet is
    // open.
    bool ApplyProperties(EffectDocument& doc);

    PropertySheet* sheet = nullptr;
    EmitterPage* pageEmitter = nullptr;
    GraphicPage* pageGraphic = nullptr;
    ShaderFilePage* pageShaderFile = nullptr;
    // Where each press goes as a step that can be undone; none: no undo.
    QUndoStack* undoStack = nullptr;

private:
    void EndPress(EffectDocument& doc);

    std::size_t m_layer = 0;
    // The effect before the first apply of the press under way.
    std::optional<vexlume::Effect> m_pressBefore;
};
