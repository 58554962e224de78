#pragma once

#include <cstdint>

#include <QWidget>
#include <cstddef>

#include "core/document/effect_change.h"

class EffectDocument;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QUndoStack;

// The effect's layers, at the head of the Effect panel: one row each, in
// the order the game draws them, its box ticked while the layer is shown
// (a hidden layer is neither drawn nor exported); a double-click or F2
// renames it; Space on a row shows or hides it (not Play/Pause there). Add, Duplicate, Remove
// (never the last), Up and Down beside it. The row chosen is the layer the panel, the Properties
// sheet and the layer commands work on. Every change is one step that can be undone.
class LayerList : public QWidget {
    Q_OBJECT
public:
    LayerList(EffectDocument& doc, QUndoStack* stack, QWidget* parent);

    void SetCurrent(std::size_t layer);

    QListWidget* List() const { return m_list; }

    // The commands, as the buttons run them.
    void AddLayer();
    void DuplicateLayer();
    void RemoveLayer();
    void MoveLayer(int by);

signals:
    // Another layer was chosen (or the one chosen went away).
    void CurrentChanged(std::size_t layer);
    // Short news, such as why a name was refused.
    void Status(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a layer of `particles` more fits the effect's bounds (said in
    // the status bar when not).
    bool RoomForLayer(std::int32_t particles);
    void Show();
    // Each row's swatch: the layer's colour at birth and at the end, side
    // by side; none for a layer of the texture's own colours.
    void ShowSwatches();
    void OnItemChanged(QListWidgetItem* item);
    void Choose(std::size_t layer);
    // A row of this list dragged over it and dropped: the layer moves to
    // where it was dropped. False for what is not such a drag.
    bool DropEvent(QEvent* event);

    EffectDocument& m_doc;
    QUndoStack* m_stack;
    QListWidget* m_list = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_duplicate = nullptr;
    QToolButton* m_remove = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    std::size_t m_current = 0;
    bool m_showing = false;
    vexlume::ChangeSubscription m_changes;
};
