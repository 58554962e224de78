#pragma once

#include <QDockWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/document/effect_change.h"
#include "core/model/effect.h"

class EffectDocument;
class LayerList;
class PanelSpinBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QScrollArea;
class QSlider;
class QUndoStack;
class QWidget;

// View > Effect Panel: the effect's layers (see LayerList), and every
// parameter of the layer being edited in three sections (Emitter, Graphic,
// Shader), each a field of its own (from the
// field table) that changes the effect at once, the particles keeping
// their arrangement.
//
// One edit of a field (typing, stepping, dragging, until the field is left
// or Enter is pressed) is one undo step named after it, pushed when the edit
// ends. A value the Properties sheet would refuse is marked in its field (a
// red frame, the sheet's message as its tooltip and in the status bar) and
// never applied; a field left with one shows the effect's value again, and
// the effect is exactly as before the edit began. Esc does the same at
// once. Undo and Redo (Ctrl+Z, Ctrl+Y) act on the effect's steps from any
// field, ending the edit under way first.
class EffectPanel : public QDockWidget {
    Q_OBJECT
public:
    EffectPanel(EffectDocument& doc, QUndoStack* stack, QWidget* parent);

    // The layer the fields show and change.
    void SetLayer(std::size_t layer);
    // The panel's list of layers (its fields built first, if they were not).
    LayerList* Layers();
    std::size_t Layer() const { return m_layer; }
    // Shows the document's values (every field but the one being edited).
    void ShowDocument();
    // Ends the edit under way: its step is pushed (or, for a refused text,
    // the effect is put back as it was before the edit).
    void EndEdit();
    // Where short news goes (the status bar).
    void SetStatusReporter(std::function<void(const QString&)> report) {
        m_status = std::move(report);
    }
    // Whether a field shows a refused value, and the reason.
    QString Problem(const QString& id) const;
    // Shown, the panel builds its fields first (once): a start with the
    // panel closed does not build them. It starts hidden, so every way of
    // showing it comes here: the fields are there before it is laid out.
    void setVisible(bool visible) override;

signals:
    // The texture field's button: the texture browser, please.
    void ChooseTexture();
    // Ctrl+Z or Ctrl+Y in a field: the effect's undo or redo, please.
    void UndoRequested();
    void RedoRequested();
    // The user chose another layer in the panel's list of layers.
    void LayerChosen(std::size_t layer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        int index = -1;
        PanelSpinBox* spin = nullptr;
        QSlider* slider = nullptr;
        QComboBox* combo = nullptr;
        QLineEdit* edit = nullptr;
        QToolButton* swatch = nullptr;  // a colour's: shows it, and picks one
        QWidget* widget = nullptr;      // the one that takes the text
        QString problem;
    };

    void Build();
    // Builds the fields, once, showing the document's values and the layer.
    void EnsureBuilt();
    // Shows every change of the effect (subscribed anew: after the list).
    void Follow();
    // The colour picker of a colour field: the colour chosen is an edit of
    // the field, one undo step.
    void PickColour(int field);
    QString TextOf(const Field& field) const;
    void SetTextOf(Field& field, const QString& text);
    void OnEdited(int field, const QString& text);
    void Mark(Field& field, const QString& problem);
    // Esc, or a field left with a refused text: the effect as before the edit.
    void Abandon(Field& field);
    // The part a layer after the first adds to its shaders' names.
    std::string LayerPart() const;
    // Which field a widget (or its line edit) is; null for none.
    Field* FieldOf(QObject* watched);

    EffectDocument& m_doc;
    QUndoStack* m_stack;
    std::size_t m_layer = 0;
    std::function<void(const QString&)> m_status;
    std::vector<Field> m_fields;
    QScrollArea* m_scroll = nullptr;
    LayerList* m_layers = nullptr;
    int m_applying = -1;  // the field whose edit is being applied
    // The edit under way: its field and the effect before it began.
    int m_editField = -1;
    std::optional<vexlume::Effect> m_editBefore;
    vexlume::ChangeSubscription m_changes;
};
