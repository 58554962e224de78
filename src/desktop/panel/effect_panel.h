#pragma once

#include <QDockWidget>
#include <functional>
#include <vector>

class CParticleDoc;
class PanelSpinBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QUndoStack;
class QWidget;

// View > Effect Panel: every parameter of the effect in three sections
// (Emitter, Graphic, Shader), each a field of its own that changes the
// effect at once, one undo step per field's edit named after it (merged
// while one field is typed into, stepped or dragged), the particles keeping
// their arrangement. A value the Properties sheet would refuse is marked in
// its field (a red frame, the sheet's message as its tooltip and in the
// status bar) and not applied; Esc puts back the effect's value from before
// the edit under way.
class EffectPanel : public QDockWidget {
    Q_OBJECT
public:
    EffectPanel(CParticleDoc& doc, QUndoStack* stack, QWidget* parent);

    // Shows the document's values (every field but the one being applied).
    void ShowDocument();
    // Where short news goes (the status bar).
    void SetStatusReporter(std::function<void(const QString&)> report) {
        m_status = std::move(report);
    }
    // Whether a field shows a refused value, and the reason.
    QString Problem(const QString& id) const;

signals:
    // The texture field's button: the texture browser, please.
    void ChooseTexture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        int index = -1;
        PanelSpinBox* spin = nullptr;
        QSlider* slider = nullptr;
        QComboBox* combo = nullptr;
        QLineEdit* edit = nullptr;
        QWidget* widget = nullptr;  // the one that takes the text
        QString problem;
    };

    void Build();
    QString TextOf(const Field& field) const;
    void SetTextOf(Field& field, const QString& text);
    void OnEdited(int field, const QString& text);
    void Mark(Field& field, const QString& problem);
    void Restore(Field& field);
    long long MergeKey(int field);
    void EndMerge() { m_mergeField = -1; }

    CParticleDoc& m_doc;
    QUndoStack* m_stack;
    std::function<void(const QString&)> m_status;
    std::vector<Field> m_fields;
    int m_applying = -1;  // the field whose edit is being applied
    int m_mergeField = -1;
    long long m_mergeKey = -1;
    int m_mergeStart = -1;  // the stack's index when the field's edit began
};
