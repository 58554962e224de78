#pragma once

#include <QUndoCommand>

#include "core/model/effect_snapshot.h"

class CParticleDoc;

// One change of the effect through the Properties sheet: the parameters and
// the particles before and after it, so that undo brings back exactly what
// the user saw. The applies of one button press (the sheet applies once per
// page, and once more after OK) merge into one step.
class PropertiesUndoCommand final : public QUndoCommand {
public:
    PropertiesUndoCommand(CParticleDoc& doc, EffectSnapshot before, EffectSnapshot after,
                          int pressNumber);

    void undo() override;
    void redo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    CParticleDoc& m_doc;
    EffectSnapshot m_before;
    EffectSnapshot m_after;
    int m_pressNumber;
    bool m_done = true;  // pushed after the change was made
};
