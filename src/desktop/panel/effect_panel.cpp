#include "desktop/panel/effect_panel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>

#include "core/document/particle_doc.h"
#include "core/fields/field_table.h"
#include "core/fields/number_text.h"
#include "desktop/history/effect_edit_command.h"
#include "desktop/panel/panel_spin_box.h"

namespace {

constexpr int kSliderSteps = 100;  // a 0..1 value's slider, in hundredths

const vexlume::EffectFieldInfo& Info(int index) {
    return vexlume::EffectFields()[static_cast<std::size_t>(index)];
}

}  // namespace

EffectPanel::EffectPanel(CParticleDoc& doc, QUndoStack* stack, QWidget* parent)
    : QDockWidget("Effect", parent), m_doc(doc), m_stack(stack) {
    setObjectName("effectPanel");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    Build();
    ShowDocument();
}

void EffectPanel::Build() {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    std::map<std::string, QFormLayout*> sections;
    for (const char* name : {"Emitter", "Graphic", "Shader"}) {
        auto* box = new QGroupBox(name, content);
        box->setObjectName(QString(name).toLower() + "Section");
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        sections[name] = form;
        layout->addWidget(box);
    }
    layout->addStretch(1);

    const std::vector<vexlume::EffectFieldInfo>& infos = vexlume::EffectFields();
    m_fields.resize(infos.size());
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const vexlume::EffectFieldInfo& info = infos[i];
        Field& field = m_fields[i];
        field.index = static_cast<int>(i);
        const int index = field.index;
        QWidget* row = nullptr;
        switch (info.kind) {
            case vexlume::FieldKind::Number:
            case vexlume::FieldKind::Count: {
                const bool whole = info.kind == vexlume::FieldKind::Count;
                field.spin = new PanelSpinBox(info.step, whole, content);
                field.widget = field.spin;
                connect(field.spin, &PanelSpinBox::Edited, this,
                        [this, index](const QString& text) { OnEdited(index, text); });
                connect(field.spin, &QAbstractSpinBox::editingFinished, this,
                        [this] { EndMerge(); });
                row = field.spin;
                if (info.fraction) {
                    field.slider = new QSlider(Qt::Horizontal, content);
                    field.slider->setObjectName(QString(info.id) + "Slider");
                    field.slider->setRange(0, kSliderSteps);
                    field.slider->setAccessibleName(info.label);
                    connect(field.slider, &QSlider::sliderPressed, this, [this] { EndMerge(); });
                    connect(field.slider, &QSlider::sliderReleased, this, [this] { EndMerge(); });
                    connect(field.slider, &QSlider::valueChanged, this, [this, index](int value) {
                        Field& f = m_fields[static_cast<std::size_t>(index)];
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
            case vexlume::FieldKind::Shape: {
                field.combo = new QComboBox(content);
                const bool rise = std::string(info.id) == "riseShape";
                for (int s = rise ? 1 : 0; s < (rise ? 3 : vexlume::kTweenShapeCount); ++s)
                    field.combo->addItem(
                        vexlume::TweenShapeName(static_cast<vexlume::TweenShape>(s)), s);
                field.widget = field.combo;
                connect(field.combo, &QComboBox::activated, this, [this, index](int item) {
                    EndMerge();
                    OnEdited(index, QString::number(m_fields[static_cast<std::size_t>(index)]
                                                        .combo->itemData(item)
                                                        .toInt()));
                    EndMerge();
                });
                row = field.combo;
                break;
            }
            case vexlume::FieldKind::Blend: {
                field.combo = new QComboBox(content);
                field.combo->setEditable(true);
                field.combo->addItems({"add", "blend", "filter"});
                field.combo->setInsertPolicy(QComboBox::NoInsert);
                field.widget = field.combo;
                connect(field.combo->lineEdit(), &QLineEdit::textEdited, this,
                        [this, index](const QString& text) { OnEdited(index, text); });
                connect(field.combo, &QComboBox::activated, this, [this, index](int) {
                    EndMerge();
                    OnEdited(index, m_fields[static_cast<std::size_t>(index)].combo->currentText());
                    EndMerge();
                });
                connect(field.combo->lineEdit(), &QLineEdit::editingFinished, this,
                        [this] { EndMerge(); });
                field.combo->lineEdit()->installEventFilter(this);
                row = field.combo;
                break;
            }
            case vexlume::FieldKind::Text: {
                field.edit = new QLineEdit(content);
                field.widget = field.edit;
                connect(field.edit, &QLineEdit::textEdited, this,
                        [this, index](const QString& text) { OnEdited(index, text); });
                connect(field.edit, &QLineEdit::editingFinished, this, [this] { EndMerge(); });
                row = field.edit;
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
        field.widget->installEventFilter(this);
        const QString unit = QString(info.unit).trimmed();
        auto* label = new QLabel(
            QString(info.label) + (unit.isEmpty() ? QString() : " (" + unit + ")") + ":", content);
        label->setBuddy(field.widget);
        sections[info.section]->addRow(label, row);
    }

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(content->sizeHint().width() + 20);
    scroll->setWidget(content);
    setWidget(scroll);
}

QString EffectPanel::TextOf(const Field& field) const {
    if (field.spin) return field.spin->Text();
    if (field.edit) return field.edit->text();
    const vexlume::EffectFieldInfo& info = Info(field.index);
    if (info.kind == vexlume::FieldKind::Blend) return field.combo->currentText();
    return QString::number(field.combo->currentData().toInt());
}

void EffectPanel::SetTextOf(Field& field, const QString& text) {
    if (field.spin) {
        field.spin->SetText(text);
        if (field.slider) {
            const std::optional<float> value = vexlume::ParseFloatField(text.toStdString());
            if (value) {
                field.slider->blockSignals(true);
                field.slider->setValue(static_cast<int>(std::lround(*value * kSliderSteps)));
                field.slider->blockSignals(false);
            }
        }
    } else if (field.edit) {
        if (field.edit->text() != text) field.edit->setText(text);
    } else if (Info(field.index).kind == vexlume::FieldKind::Blend) {
        if (field.combo->currentText() != text) field.combo->setEditText(text);
    } else {
        field.combo->setCurrentIndex(field.combo->findData(text.toInt()));
    }
}

void EffectPanel::ShowDocument() {
    for (Field& field : m_fields) {
        if (field.index == m_applying) continue;
        SetTextOf(field, QString::fromStdString(vexlume::FieldText(m_doc, field.index)));
        Mark(field, QString());
    }
}

QString EffectPanel::Problem(const QString& id) const {
    const int index = vexlume::FieldIndex(id.toStdString());
    return index < 0 ? QString() : m_fields[static_cast<std::size_t>(index)].problem;
}

long long EffectPanel::MergeKey(int field) {
    if (field != m_mergeField) {
        m_mergeField = field;
        m_mergeKey = EffectEditCommand::NewMergeKey();
        m_mergeStart = m_stack != nullptr ? m_stack->index() : -1;
    }
    return m_mergeKey;
}

void EffectPanel::OnEdited(int index, const QString& text) {
    Field& field = m_fields[static_cast<std::size_t>(index)];
    const std::string value = text.toStdString();
    if (auto problem = vexlume::FieldProblem(m_doc, index, value)) {
        Mark(field, QString::fromStdString(*problem));
        if (m_status) m_status(QString::fromStdString(*problem));
        return;
    }
    Mark(field, QString());
    if (field.slider) {
        field.slider->blockSignals(true);
        field.slider->setValue(
            static_cast<int>(std::lround(*vexlume::ParseFloatField(value) * kSliderSteps)));
        field.slider->blockSignals(false);
    }
    if (value == vexlume::FieldText(m_doc, index)) return;
    const vexlume::EffectFieldInfo& info = Info(index);
    m_applying = index;
    EditEffect(
        m_stack, m_doc, info.label,
        [this, index, value, draws = info.drawsParticles] {
            vexlume::SetFieldText(m_doc, index, value);
            if (draws) m_doc.RegenerateArrangement();
        },
        MergeKey(index));
    m_applying = -1;
}

void EffectPanel::Mark(Field& field, const QString& problem) {
    if (field.problem == problem) return;
    field.problem = problem;
    field.widget->setToolTip(problem);
    field.widget->setStyleSheet(problem.isEmpty() ? QString()
                                                  : QString("border: 2px solid #d00000;"));
}

void EffectPanel::Restore(Field& field) {
    // Esc abandons the edit under way: the value from before it comes back,
    // and its step goes (not even to be redone).
    if (m_mergeField == field.index && m_stack != nullptr && m_mergeStart >= 0 &&
        m_stack->index() == m_mergeStart + 1 && m_stack->count() == m_stack->index()) {
        // The stack drops an obsolete step without undoing it: it is undone
        // here first.
        auto* step = const_cast<QUndoCommand*>(m_stack->command(m_mergeStart));
        step->undo();
        step->setObsolete(true);
        m_stack->undo();
    }
    EndMerge();
    SetTextOf(field, QString::fromStdString(vexlume::FieldText(m_doc, field.index)));
    Mark(field, QString());
    if (m_status) m_status(QString());
}

bool EffectPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        for (Field& field : m_fields) {
            if (watched == field.widget ||
                (field.combo && field.combo->isEditable() && watched == field.combo->lineEdit())) {
                Restore(field);
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusOut) EndMerge();
    return QDockWidget::eventFilter(watched, event);
}
