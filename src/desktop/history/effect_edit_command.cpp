#include "desktop/history/effect_edit_command.h"

#include <QUndoStack>

#include "core/document/particle_doc.h"

EffectEditCommand::EffectEditCommand(CParticleDoc& doc, const QString& text, EffectSnapshot before,
                                     EffectSnapshot after, long long mergeKey)
    : QUndoCommand(text),
      m_doc(doc),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_mergeKey(mergeKey) {}

void EffectEditCommand::undo() {
    RestoreSnapshot(m_doc, m_before);
    m_done = false;
}

void EffectEditCommand::redo() {
    // The stack calls this once when the command is pushed; the change was
    // made then already.
    if (m_done) return;
    RestoreSnapshot(m_doc, m_after);
    m_done = true;
}

bool EffectEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* later = static_cast<const EffectEditCommand*>(other);
    if (m_mergeKey < 0 || later->m_mergeKey != m_mergeKey || &later->m_doc != &m_doc) return false;
    m_after = later->m_after;
    return true;
}

long long EffectEditCommand::NewMergeKey() {
    static long long next = 0;
    return next++;
}

void EditEffect(QUndoStack* stack, CParticleDoc& doc, const QString& text,
                const std::function<void()>& change, long long mergeKey) {
    EffectSnapshot before = stack != nullptr ? TakeSnapshot(doc) : EffectSnapshot{};
    change();
    doc.SetModifiedFlag(true);
    if (stack != nullptr)
        stack->push(
            new EffectEditCommand(doc, text, std::move(before), TakeSnapshot(doc), mergeKey));
    doc.UpdateAllViews();
}
