#pragma once

#include <QUndoCommand>
#include <functional>

#include "core/model/effect.h"

class EffectDocument;
class QUndoStack;

// One change of the effect that can be undone: the effect before and after
// it, parameters, layers and particles, so that undo brings back exactly
// what the user saw. A value: once pushed, a step is never changed.
class EffectEditCommand final : public QUndoCommand {
public:
    EffectEditCommand(EffectDocument& doc, const QString& text, vexlume::Effect before,
                      vexlume::Effect after);

    void undo() override;
    void redo() override;

private:
    EffectDocument& m_doc;
    const vexlume::Effect m_before;
    const vexlume::Effect m_after;
    bool m_done = true;  // pushed after the change was made
};

// Makes a change of the document as one step named `text`: the change runs
// now, and the step is pushed when there is a stack and the change changed
// anything (without a stack the change simply stands). The document tells
// its views.
void EditEffect(QUndoStack* stack, EffectDocument& doc, const QString& text,
                const std::function<void()>& change);

// Pushes the step from `before` to the document's effect as it is now,
// when they differ; the change was made already.
void PushEffectStep(QUndoStack* stack, EffectDocument& doc, const QString& text,
                    vexlume::Effect before);
