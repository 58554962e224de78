/*
 * A dock panel that edits the chosen layer's emitter through one widget per entry of the
 * vexlume::Fields table, grouped under Emitter, Graphic and Shader beneath a LayerList. Its
 * widgets are built on first showing. Each valid typed value is applied to the document at once,
 * while m_editBefore keeps the effect as it was when the edit began. EndEdit turns the whole edit
 * into one undo step, and Abandon puts the snapshot back. Refused values are marked on their field
 * and named in the status message but never reach the document.
 */
#include "desktop/panel/effect_panel.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/colour/layer_colour.h"
#include "core/document/particle_doc.h"
#include "core/effectfile/effect_bounds.h"
#include "core/fields/field_table.h"
#include "core/fields/number_text.h"
#include "core/writers/export_checks.h"
#include "desktop/history/effect_edit_command.h"
#include "desktop/layers/layer_list.h"
#include "desktop/panel/panel_spin_box.h"
#include "desktop/platform/ui_services.h"
#include "desktop/properties/field_help.h"

namespace {

// An area of size 0 is the emitter's point: a shape chosen so would change
// nothing until a size is typed. Each size it uses that is 0 gets one that
// shows; a size already typed (the last used, kept while the shape was
// another) stays.
constexpr float kNewAreaSize = 64.0f;
// For example, switching to Box with sizes 0, 30, 0 gives 64, 30, 64; any shape but Box uses only
// the first size, as a radius.
void GiveTheAreaASize(vexlume::Emitter& emitter) {
    if (emitter.area == vexlume::AreaShape::Point) return;
    const int used = emitter.area == vexlume::AreaShape::Box ? 3 : 1;
    for (int k = 0; k < used; ++k)
        if (emitter.areaSize[k] == 0.0f) emitter.areaSize[k] = kNewAreaSize;
}

constexpr int kSliderSteps = 100;  // a 0..1 value's slider, in hundredths
constexpr int kNarrowestWidth = 120;

// The panel's scrolling area: it asks to be as wide as its fields and a
// vertical scroll bar, so it docks showing them whole; in a narrow window
// it may be squeezed down to kNarrowestWidth and then scrolls across.
class PanelScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        QSize size = QScrollArea::sizeHint();
        if (widget() != nullptr)
            size.setWidth(std::max(size.width(), widget()->sizeHint().width() + 20));
        return size;
    }
};

const vexlume::FieldInfo& Info(int index) {
    // index is a position in the Fields table, the same value Field::index holds.
    return vexlume::Fields()[static_cast<std::size_t>(index)];
}

// The status bar names the field before the sheet's own words ("Number of
// Particles: Please enter an integer between 1 and ..."): the bar is far
// from the field it speaks of. The field's tooltip keeps the words alone.
QString Named(int index, const QString& problem) {
    return QString::fromUtf8(Info(index).label) + ": " + problem;
}

}  // namespace

EffectPanel::EffectPanel(EffectDocument& doc, QUndoStack* stack, QWidget* parent)
    : QDockWidget("Effect", parent), m_doc(doc), m_stack(stack) {
    setObjectName("effectPanel");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    // The fields are built when the panel is first shown: most starts keep
    // it closed, and building them cost a third of the main window's making.
    // It starts hidden, so that every showing goes through setVisible.
    hide();
    // Subscribing at once keeps the chosen layer in range even while the panel is unbuilt.
    Follow();
}

void EffectPanel::Follow() {
    m_changes = m_doc.Subscribe([this](const vexlume::EffectChange& change) {
        // Changes to the file's state alone leave the fields as they are.
        if (change.what == vexlume::EffectChange::FileState) return;
        // Layers removed elsewhere pull the chosen layer back: with layer 2 of three chosen and
        // one layer removed, it becomes 1.
        if (m_layer >= m_doc.LayerCount()) m_layer = m_doc.LayerCount() - 1;
        ShowDocument();
    });
}

void EffectPanel::SetLayer(std::size_t layer) {
    if (layer == m_layer) return;
    // The edit under way ends on the layer it began on, before m_layer moves.
    EndEdit();
    m_layer = layer;
    // The list exists only once the panel is built.
    if (m_layers != nullptr) m_layers->SetCurrent(layer);
    ShowDocument();
}

LayerList* EffectPanel::Layers() {
    // Building here on request means callers get a list even if the panel has never been shown.
    EnsureBuilt();
    return m_layers;
}

void EffectPanel::setVisible(bool visible) {
    if (visible) EnsureBuilt();
    QDockWidget::setVisible(visible);
}

void EffectPanel::EnsureBuilt() {
    // m_scroll is set last in Build, so it marks the panel as built.
    if (m_scroll != nullptr) return;
    Build();
    // The fields hear of a change after the list of layers, which the
    // fields' layer follows.
    Follow();
    // The new list is brought to whatever layer was chosen while the panel was unbuilt.
    m_layers->SetCurrent(m_layer);
    ShowDocument();
}

void EffectPanel::Build() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* layersBox = new QGroupBox("Layers", content);
    layersBox->setObjectName("layersSection");
    auto* layersLayout = new QVBoxLayout(layersBox);
    m_layers = new LayerList(m_doc, m_stack, layersBox);
    layersLayout->addWidget(m_layers);
    layout->addWidget(layersBox);
    // A layer chosen in the list ends the edit under way on the old layer before the fields
    // switch. LayerChosen is passed on even when the panel was already on that layer.
    connect(m_layers, &LayerList::CurrentChanged, this, [this](std::size_t layer) {
        if (layer != m_layer) {
            EndEdit();
            m_layer = layer;
            ShowDocument();
        }
        emit LayerChosen(layer);
    });
    connect(m_layers, &LayerList::Status, this, [this](const QString& text) {
        // m_status is optional; without it the list's status messages are dropped.
        if (m_status) m_status(text);
    });
    std::map<std::string, QFormLayout*> sections;
    for (const char* name : {"Emitter", "Graphic", "Shader"}) {
        auto* box = new QGroupBox(name, content);
        box->setObjectName(QString(name).toLower() + "Section");
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        // Each field's section name selects one of these three forms.
        sections[name] = form;
        layout->addWidget(box);
    }
    layout->addStretch(1);

    const std::vector<vexlume::FieldInfo>& infos = vexlume::Fields();
    m_fields.resize(infos.size());
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const vexlume::FieldInfo& info = infos[i];
        Field& field = m_fields[i];
        field.index = static_cast<int>(i);
        const int index = field.index;
        QWidget* row = nullptr;
        switch (info.kind) {
            case vexlume::FieldKind::Number:
            case vexlume::FieldKind::Count: {
                const bool whole = info.kind == vexlume::FieldKind::Count;
                // PanelSpinBox sends Edited on each keystroke, so the value applies as it is
                // typed; editingFinished closes the step.
                field.spin = new PanelSpinBox(info.step, whole, content);
                field.widget = field.spin;
                connect(field.spin, &PanelSpinBox::Edited, this,
                        [this, index](const QString& text) { OnEdited(index, text); });
                connect(field.spin, &QAbstractSpinBox::editingFinished, this,
                        [this] { EndEdit(); });
                row = field.spin;
                // A 0..1 field also gets a slider, in hundredths, beside its box.
                if (info.fraction) {
                    field.slider = new QSlider(Qt::Horizontal, content);
                    field.slider->setObjectName(QString(info.id) + "Slider");
                    field.slider->setRange(0, kSliderSteps);
                    field.slider->setAccessibleName(info.label);
                    // Pressing ends any edit under way and releasing ends the drag's own edit, so
                    // one drag makes one step.
                    connect(field.slider, &QSlider::sliderPressed, this, [this] { EndEdit(); });
                    connect(field.slider, &QSlider::sliderReleased, this, [this] { EndEdit(); });
                    connect(field.slider, &QSlider::valueChanged, this, [this, index](int value) {
                        Field& f = m_fields[static_cast<std::size_t>(index)];
                        // Moves are ignored while this field is being applied, or while SetTextOf
                        // or OnEdited have blocked the slider's signals to move it themselves.
                        if (m_applying == index || f.slider->signalsBlocked()) return;
                        const QString text = QString::fromStdString(
                            vexlume::FormatGeneral6(static_cast<double>(value) / kSliderSteps));
                        f.spin->SetText(text);
                        OnEdited(index, text);
                    });
                    auto* both = new QWidget(content);
                    auto* h = new QHBoxLayout(both);
                    h->setContentsMargins(0, 0, 0, 0);
                    h->addWidget(field.spin, 2);
                    h->addWidget(field.slider, 3);
                    row = both;
                }
                break;
            }
            case vexlume::FieldKind::Shape:
            case vexlume::FieldKind::Area: {
                field.combo = new QComboBox(content);
                const bool area = info.kind == vexlume::FieldKind::Area;
                // Each item carries its enum value, from firstChoice to lastChoice, as data, and
                // that number is the text sent on.
                for (int s = info.firstChoice; s <= info.lastChoice; ++s)
                    field.combo->addItem(
                        area ? vexlume::AreaShapeName(static_cast<vexlume::AreaShape>(s))
                             : vexlume::TweenShapeName(static_cast<vexlume::TweenShape>(s)),
                        s);
                field.widget = field.combo;
                connect(field.combo, &QComboBox::activated, this, [this, index](int item) {
                    // The edit is ended before and after, so a choice is a step of its own and
                    // never joins a typed edit.
                    EndEdit();
                    OnEdited(index, QString::number(m_fields[static_cast<std::size_t>(index)]
                                                        .combo->itemData(item)
                                                        .toInt()));
                    EndEdit();
                });
                row = field.combo;
                break;
            }
            case vexlume::FieldKind::Blend: {
                field.combo = new QComboBox(content);
                field.combo->setEditable(true);
                field.combo->addItems({"add", "blend", "filter"});
                // Typed text is never added to the three given names.
                field.combo->setInsertPolicy(QComboBox::NoInsert);
                field.widget = field.combo;
                connect(field.combo->lineEdit(), &QLineEdit::textEdited, this,
                        [this, index](const QString& text) { OnEdited(index, text); });
                connect(field.combo, &QComboBox::activated, this, [this, index](int) {
                    EndEdit();
                    OnEdited(index, m_fields[static_cast<std::size_t>(index)].combo->currentText());
                    EndEdit();
                });
                connect(field.combo->lineEdit(), &QLineEdit::editingFinished, this,
                        [this] { EndEdit(); });
                // The combo's line edit receives the keys, so the filter goes there too; FieldOf
                // recognises it.
                field.combo->lineEdit()->installEventFilter(this);
                row = field.combo;
                break;
            }
            case vexlume::FieldKind::Colour: {
                field.edit = new QLineEdit(content);
                field.widget = field.edit;
                connect(field.edit, &QLineEdit::textEdited, this,
                        [this, index](const QString& text) { OnEdited(index, text); });
                connect(field.edit, &QLineEdit::editingFinished, this, [this] { EndEdit(); });
                field.swatch = new QToolButton(content);
                field.swatch->setObjectName(QString(info.id) + "Pick");
                field.swatch->setToolTip("Choose the colour");
                field.swatch->setAccessibleName(QString(info.label) + " Picker");
                connect(field.swatch, &QToolButton::clicked, this,
                        [this, index] { PickColour(index); });
                auto* both = new QWidget(content);
                auto* h = new QHBoxLayout(both);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(field.edit, 1);
                h->addWidget(field.swatch);
                row = both;
                break;
            }
            case vexlume::FieldKind::Text: {
                field.edit = new QLineEdit(content);
                field.widget = field.edit;
                connect(field.edit, &QLineEdit::textEdited, this,
                        [this, index](const QString& text) { OnEdited(index, text); });
                connect(field.edit, &QLineEdit::editingFinished, this, [this] { EndEdit(); });
                row = field.edit;
                // Only the texture field gets a button for choosing from the game folder.
                if (std::string(info.id) == "texture") {
                    auto* choose = new QToolButton(content);
                    choose->setObjectName("chooseTextureButton");
                    choose->setText("...");
                    choose->setToolTip("Choose a texture of the game folder");
                    connect(choose, &QToolButton::clicked, this, &EffectPanel::ChooseTexture);
                    auto* both = new QWidget(content);
                    auto* h = new QHBoxLayout(both);
                    h->setContentsMargins(0, 0, 0, 0);
                    h->addWidget(field.edit, 1);
                    h->addWidget(choose);
                    row = both;
                }
                break;
            }
        }
        field.widget->setObjectName(info.id);
        field.widget->setAccessibleName(info.label);
        // The filter handles the wheel, undo and redo keys, Escape and leaving the field.
        field.widget->installEventFilter(this);
        // The wheel over a field scrolls the panel unless the field has the
        // focus: a field is changed only where the user meant to.
        field.widget->setFocusPolicy(Qt::StrongFocus);
        if (field.slider) {
            field.slider->setFocusPolicy(Qt::StrongFocus);
            field.slider->installEventFilter(this);
        }
        const QString unit = QString(info.unit).trimmed();
        auto* label = new QLabel(
            QString(info.label) + (unit.isEmpty() ? QString() : " (" + unit + ")") + ":", content);
        // The buddy links the label to its field for keyboard focus and accessibility.
        label->setBuddy(field.widget);
        // The row may be a wrapper holding the field together with its slider or button.
        sections[info.section]->addRow(label, row);
    }

    m_scroll = new PanelScrollArea(this);
    m_scroll->setObjectName("effectPanelScroll");
    m_scroll->setWidgetResizable(true);
    // It docks as wide as its fields; in a narrow window it gives way to
    // the preview and scrolls across rather than squeezing the picture.
    m_scroll->setMinimumWidth(kNarrowestWidth);
    // The panel itself takes the focus on a click between its fields, and
    // with it the window's keys (Space plays and pauses).
    content->setFocusPolicy(Qt::ClickFocus);
    content->setObjectName("effectPanelContent");
    m_scroll->setWidget(content);
    setWidget(m_scroll);
}

QString EffectPanel::TextOf(const Field& field) const {
    // Spin boxes and line edits give their text; an enum combo gives its item's number, in the
    // same form as FieldText.
    if (field.spin) return field.spin->Text();
    if (field.edit) return field.edit->text();
    const vexlume::FieldInfo& info = Info(field.index);
    if (info.kind == vexlume::FieldKind::Blend) return field.combo->currentText();
    return QString::number(field.combo->currentData().toInt());
}

void EffectPanel::SetTextOf(Field& field, const QString& text) {
    if (field.spin) {
        field.spin->SetText(text);
        if (field.slider) {
            const std::optional<float> value = vexlume::ParseFloatField(text.toStdString());
            if (value) {
                // Signals are blocked so the slider's move is not taken for an edit; for example,
                // 0.375 rounds to position 38.
                field.slider->blockSignals(true);
                field.slider->setValue(static_cast<int>(std::lround(*value * kSliderSteps)));
                field.slider->blockSignals(false);
            }
        }
    } else if (field.edit) {
        // Text is set only when different, because setText moves the cursor to the end while the
        // user may be typing.
        if (field.edit->text() != text) field.edit->setText(text);
        if (field.swatch) {
            const std::optional<vexlume::Rgb> colour = vexlume::ParseColour(text.toStdString());
            QPixmap swatch(16, 16);
            // Text that is not a colour gets a transparent swatch.
            swatch.fill(colour ? QColor(colour->r, colour->g, colour->b) : QColor(Qt::transparent));
            field.swatch->setIcon(QIcon(swatch));
        }
    } else if (Info(field.index).kind == vexlume::FieldKind::Blend) {
        if (field.combo->currentText() != text) field.combo->setEditText(text);
    } else {
        // findData gives -1 for a number not offered, which leaves no item chosen.
        field.combo->setCurrentIndex(field.combo->findData(text.toInt()));
    }
}

void EffectPanel::ShowDocument() {
    const vexlume::Emitter& emitter = m_doc.Params(m_layer);
    // An area's sizes where the area has them: a box three, the others a
    // radius, a point none.
    const bool box = emitter.area == vexlume::AreaShape::Box;
    const bool point = emitter.area == vexlume::AreaShape::Point;
    for (Field& field : m_fields) {
        const std::string id = Info(field.index).id;
        // Sizes the area does not use are disabled: a point disables all three, and any shape but
        // Box leaves only X.
        if (id == "areaSizeX") field.widget->setEnabled(!point);
        if (id == "areaSizeY" || id == "areaSizeZ") field.widget->setEnabled(box);
    }
    for (Field& field : m_fields) {
        const vexlume::FieldInfo& info = Info(field.index);
        // The tooltip shows the field's refusal while there is one, and otherwise the field's help
        // for this emitter.
        field_help::Show(field.widget, field.problem.isEmpty() ? field_help::Field(info.id, emitter)
                                                               : field.problem);
        // The field being applied or edited keeps the user's text; rewriting it from the document
        // would replace what is being typed, such as a half-typed number.
        if (field.index == m_applying || field.index == m_editField) continue;
        SetTextOf(field, QString::fromStdString(vexlume::FieldText(emitter, field.index)));
        // Every other field's mark is cleared, since it now shows the document's value.
        Mark(field, QString());
    }
}

QString EffectPanel::Problem(const QString& id) const {
    // Fields not built yet hold no refused value.
    const int index = vexlume::FieldIndex(id.toStdString());
    // FieldIndex gives a negative index for an unknown id.
    return index < 0 || static_cast<std::size_t>(index) >= m_fields.size()
               ? QString()
               : m_fields[static_cast<std::size_t>(index)].problem;
}

std::string EffectPanel::LayerPart() const {
    return vexlume::LayerNamePart(m_doc.GetEffect(), m_layer);
}

void EffectPanel::OnEdited(int index, const QString& text) {
    Field& field = m_fields[static_cast<std::size_t>(index)];
    // A new edit: the one under way (of another field) ends first.
    if (m_editField != index) {
        EndEdit();
        m_editField = index;
        // The snapshot is the whole effect before this edit's first change, so EndEdit or Abandon
        // can record or restore it.
        m_editBefore = m_doc.GetEffect();
    }
    const std::string value = text.toStdString();
    const vexlume::Emitter& emitter = m_doc.Params(m_layer);
    std::optional<std::string> problem = vexlume::FieldProblem(emitter, index, value, LayerPart());
    // A count that takes the whole effect past its bound is refused too.
    if (!problem && Info(index).kind == vexlume::FieldKind::Count) {
        // This layer's own count is taken out before the typed one is added: with 900 stored, 100
        // of them this layer's, typing 500 checks 1300 particles. Negative counts, and text that
        // is not a whole number, count as 0.
        const std::int64_t others = vexlume::StoredParticles(m_doc.GetEffect()) -
                                    std::max<std::int32_t>(emitter.particleCount, 0);
        problem = vexlume::EffectBoundProblem(
            others + std::max(vexlume::ParseIntField(value).value_or(0), 0), m_doc.LayerCount());
    }
    if (problem) {
        Mark(field, QString::fromStdString(*problem));
        if (m_status) m_status(Named(index, QString::fromStdString(*problem)));
        // A refused value stays in the field, marked, and the document keeps its last good value.
        return;
    }
    Mark(field, QString());
    if (field.slider) {
        field.slider->blockSignals(true);
        // FieldProblem found no fault, so a fraction field's text parses here.
        field.slider->setValue(
            static_cast<int>(std::lround(*vexlume::ParseFloatField(value) * kSliderSteps)));
        field.slider->blockSignals(false);
    }
    // Text equal to the stored form changes nothing.
    if (value == vexlume::FieldText(emitter, index)) return;
    // Applied at once, so that the preview follows the typing; the step
    // waits for the edit's end.
    const vexlume::FieldInfo& info = Info(index);
    // m_applying marks this field while the document notifies, so ShowDocument leaves its text
    // alone and its slider's valueChanged is ignored.
    m_applying = index;
    vexlume::Emitter changed = emitter;
    vexlume::SetFieldText(changed, index, value);
    if (info.kind == vexlume::FieldKind::Area) GiveTheAreaASize(changed);
    m_doc.SetParams(changed, m_layer);
    // Fields that shape the particles also make a new arrangement for the layer.
    if (info.drawsParticles) m_doc.RegenerateArrangement(m_layer);
    // The document is marked modified at once; EndEdit clears the flag again if the undo stack is
    // back at its clean point.
    m_doc.SetModifiedFlag(true);
    m_applying = -1;
}

void EffectPanel::PickColour(int index) {
    EndEdit();
    // Text that is not a colour starts the dialog at white.
    const vexlume::Rgb now = vexlume::ParseColour(vexlume::FieldText(m_doc.Params(m_layer), index))
                                 .value_or(vexlume::kWhite);
    QColorDialog dialog(QColor(now.r, now.g, now.b), this);
    dialog.setObjectName("colourDialog");
    dialog.setWindowTitle(QString::fromUtf8(Info(index).label));
    // The toolkit's own dialog, the same on every desktop (and drivable).
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // A cancelled dialog changes nothing.
    if (UiServices::Instance().RunDialog(dialog) != QDialog::Accepted) return;
    const QColor chosen = dialog.currentColor();
    const vexlume::Rgb picked{static_cast<std::uint8_t>(chosen.red()),
                              static_cast<std::uint8_t>(chosen.green()),
                              static_cast<std::uint8_t>(chosen.blue())};
    Field& field = m_fields[static_cast<std::size_t>(index)];
    const QString text = QString::fromStdString(vexlume::ColourText(picked));
    // The colour is shown, applied and ended in one go, so a picked colour is one step.
    SetTextOf(field, text);
    OnEdited(index, text);
    EndEdit();
}

void EffectPanel::EndEdit() {
    if (m_editField < 0) return;
    const int index = m_editField;
    Field& field = m_fields[static_cast<std::size_t>(index)];
    // An edit that ends on a refused value is abandoned rather than recorded.
    if (!field.problem.isEmpty()) {
        Abandon(field);
        return;
    }
    // The edit field is cleared before the step is pushed, so any refresh the push causes rewrites
    // this field from the document too.
    m_editField = -1;
    std::optional<vexlume::Effect> before = std::move(m_editBefore);
    m_editBefore.reset();
    // No snapshot means nothing was applied, and no step is made.
    if (before) PushEffectStep(m_stack, m_doc, Info(index).label, std::move(*before));
    if (m_stack != nullptr && m_stack->isClean()) m_doc.SetModifiedFlag(false);
}

void EffectPanel::Abandon(Field& field) {
    const bool refused = !field.problem.isEmpty();
    // Taken now: putting the effect back shows every field anew, this one's
    // mark cleared.
    const QString problem = field.problem;
    m_editField = -1;
    std::optional<vexlume::Effect> before = std::move(m_editBefore);
    m_editBefore.reset();
    // Back as before the edit, without a step; the flag follows the steps.
    if (before && !before->SameSettings(m_doc.GetEffect())) m_doc.SetEffect(std::move(*before));
    // The modified flag then follows the undo stack alone.
    if (m_stack != nullptr) m_doc.SetModifiedFlag(!m_stack->isClean());
    SetTextOf(field,
              QString::fromStdString(vexlume::FieldText(m_doc.Params(m_layer), field.index)));
    Mark(field, QString());
    if (m_status)
        m_status(refused ? Named(field.index, problem) + " The value was not applied." : QString());
}

void EffectPanel::Mark(Field& field, const QString& problem) {
    // Marking with the same problem again does nothing, so typing does not restyle the field on
    // every key.
    if (field.problem == problem) return;
    field.problem = problem;
    field_help::Show(field.widget, problem.isEmpty() ? field_help::Field(Info(field.index).id,
                                                                         m_doc.Params(m_layer))
                                                     : problem);
    // A red border marks the refused field; an empty style sheet restores its usual look.
    field.widget->setStyleSheet(problem.isEmpty() ? QString()
                                                  : QString("border: 2px solid #d00000;"));
}

EffectPanel::Field* EffectPanel::FieldOf(QObject* watched) {
    for (Field& field : m_fields) {
        // A field is found from its own widget, its slider, or the line edit of an editable combo,
        // each of which has this filter installed.
        if (watched == field.widget || watched == field.slider ||
            (field.combo && field.combo->isEditable() && watched == field.combo->lineEdit()))
            return &field;
    }
    return nullptr;
}

bool EffectPanel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Wheel: {
            // Not the field's unless it has the focus: the panel scrolls.
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && FieldOf(watched) != nullptr && !widget->hasFocus()) {
                // The wheel event is sent to the scroll area's viewport, so the panel scrolls as
                // it would over empty space.
                QCoreApplication::sendEvent(m_scroll->viewport(), event);
                return true;
            }
            break;
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            Field* field = FieldOf(watched);
            if (field == nullptr) break;
            const bool undo = key->matches(QKeySequence::Undo);
            // Ctrl+Y also counts as redo.
            const bool redo = key->matches(QKeySequence::Redo) ||
                              (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier);
            if (undo || redo) {
                // The effect's steps, not the field's own text history.
                if (event->type() == QEvent::KeyPress) {
                    EndEdit();
                    emit undo ? UndoRequested() : RedoRequested();
                }
                event->accept();
                return true;
            }
            if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
                // Escape puts the effect back as it was before this field's edit and clears the
                // field's mark.
                Abandon(*field);
                return true;
            }
            break;
        }
        case QEvent::FocusOut:
            // Leaving a field ends its edit, which makes its step.
            if (FieldOf(watched) != nullptr) EndEdit();
            break;
        default:
            break;
    }
    return QDockWidget::eventFilter(watched, event);
}
