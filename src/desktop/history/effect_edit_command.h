#pragma once

#include <QUndoCommand>
#include <functional>

#include "core/model/effect_snapshot.h"

class CParticleDoc;
class QUndoStack;

// One change of the effect that can be undone: the parameters, the
// additions and the particles before and after it, so that undo brings back
// exactly what the user saw. Steps of the same merge key (the applies of one
// press of the Properties sheet, the edits of one dragged field) become
// one; a key of -1 never merges.
class EffectEditCommand final : public QUndoCommand {
public:
    EffectEditCommand(CParticleDoc& doc, const QString& text, EffectSnapshot before,
                      EffectSnapshot after, long long mergeKey = -1);

    void undo() override;
    void redo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

    // A key no other step has: presses of the sheet and drags of a field
    // count from here, across every sheet and panel of the run.
    static long long NewMergeKey();

private:
    CParticleDoc& m_doc;
    EffectSnapshot m_before;
    EffectSnapshot m_after;
    long long m_mergeKey;
    bool m_done = true;  // pushed after the change was made
};

// Makes a change of the document as one step named `text`: the change runs
// now, and the step is pushed when there is a stack (without one the change
// simply stands). The views are told.
void EditEffect(QUndoStack* stack, CParticleDoc& doc, const QString& text,
                const std::function<void()>& change, long long mergeKey = -1);
