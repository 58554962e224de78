#include "desktop/history/effect_edit_command.h"

#include <QUndoStack>
#include <algorithm>

#include "core/document/particle_doc.h"

EffectEditCommand::EffectEditCommand(EffectDocument& doc, const QString& text,
                                     vexlume::Effect before, vexlume::Effect after)
    : QUndoCommand(text), m_doc(doc), m_before(std::move(before)), m_after(std::move(after)) {}

void EffectEditCommand::undo() {
    m_doc.SetEffect(m_before);
    m_done = false;
}

void EffectEditCommand::redo() {
    // The stack calls this once when the command is pushed; the change was
    // made then already.
    if (m_done) return;
    m_doc.SetEffect(m_after);
    m_done = true;
}

void PushEffectStep(QUndoStack* stack, EffectDocument& doc, const QString& text,
                    vexlume::Effect before) {
    if (before.SameSettings(doc.GetEffect()) && before.layers.size() == doc.LayerCount()) {
        bool sameParticles = true;
        for (std::size_t i = 0; i < before.layers.size() && sameParticles; ++i)
            sameParticles =
                before.layers[i].particles.size() == doc.Particles(i).size() &&
                std::equal(before.layers[i].particles.begin(), before.layers[i].particles.end(),
                           doc.Particles(i).begin(),
                           [](const Particle& a, const Particle& b) { return a.SameAs(b); });
        if (sameParticles) return;
    }
    // With a stack, its clean state is the modified flag (the main window
    // ties the two): the step pushed marks the effect modified.
    if (stack == nullptr) {
        doc.SetModifiedFlag(true);
        return;
    }
    stack->push(new EffectEditCommand(doc, text, std::move(before), doc.GetEffect()));
}

void EditEffect(QUndoStack* stack, EffectDocument& doc, const QString& text,
                const std::function<void()>& change) {
    vexlume::Effect before = doc.GetEffect();
    change();
    PushEffectStep(stack, doc, text, std::move(before));
}
