/*
 * Undoes and redoes a Properties change by restoring whole snapshots, and merges commands of the
 * same press and document into one step.
 */
#include "desktop/properties/properties_undo.h"

#include "core/model/particle_doc.h"

PropertiesUndoCommand::PropertiesUndoCommand(CParticleDoc& doc, EffectSnapshot before,
                                             EffectSnapshot after, int pressNumber)
    : QUndoCommand("Properties"),
      m_doc(doc),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_pressNumber(pressNumber) {}

void PropertiesUndoCommand::undo() {
    RestoreSnapshot(m_doc, m_before);
    m_done = false;
}

void PropertiesUndoCommand::redo() {
    // The stack calls this once when the command is pushed; the change was
    // made then already.
    if (m_done) return;
    RestoreSnapshot(m_doc, m_after);
    m_done = true;
}

bool PropertiesUndoCommand::mergeWith(const QUndoCommand* other) {
    const auto* later = static_cast<const PropertiesUndoCommand*>(other);
    if (later->m_pressNumber != m_pressNumber || &later->m_doc != &m_doc) return false;
    // The merged step keeps its first before-state and takes the later after-state, so undo goes
    // back past every apply of the press.
    m_after = later->m_after;
    return true;
}
