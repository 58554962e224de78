#include "desktop/properties/property_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/colour/layer_colour.h"
#include "core/fields/field_table.h"
#include "core/fields/number_text.h"
#include "desktop/platform/ui_services.h"
#include "desktop/properties/field_help.h"
#include "desktop/properties/sheet_pages.h"

namespace {

// Records a control's number from the page's dialog template (the number
// the validation messages and the document's transfer are written against)
// as its accessible description, beside its descriptive object name; 0 is
// none.
void SetControlId(QWidget* control, int id) {
    if (id != 0) control->setAccessibleDescription(QStringLiteral("control %1").arg(id));
}

// A page's single-line edit, with a descriptive object name (`lifeEdit`)
// and its control number (0: none).
QLineEdit* MakeEdit(QWidget* parent, const char* name, int id, int widthChars) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Never cut what the document holds: a text too long for the game is
    // refused with a message, not shortened.
    edit->setMaxLength(std::numeric_limits<int>::max());
    SetControlId(edit, id);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(widthChars, '0')) + 12);
    return edit;
}

// A label that gives its keyboard focus to the control beside it.
QLabel* MakeLabel(QWidget* parent, const QString& text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

// Only a text that differs is replaced, so an edit whose text stays the same
// keeps its caret.
void Show(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

// A string of the document as a control shows it: UTF-8 where it is that,
// otherwise its bytes as Latin-1 (files made on Windows often hold them), so
// that every byte shows as a character of its own.
QString Displayed(const std::string& bytes) {
    const QString utf8 = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (utf8.toUtf8() == QByteArray::fromStdString(bytes)) return utf8;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What a control's text puts back into the document: the bytes it came
// from when the user left it as shown, else the text in UTF-8.
void ReadBack(const QString& text, std::string& value) {
    if (text == Displayed(value)) return;
    value = text.toUtf8().toStdString();
}

// The blend box shows the first entry that begins with the value (case
// ignored), or the value itself.
void ShowInCombo(QComboBox* box, const std::string& value) {
    const QString text = Displayed(value);
    const int entry = box->findText(text, Qt::MatchStartsWith);  // case ignored
    const QString shown = entry >= 0 ? box->itemText(entry) : text;
    if (box->currentText() == shown) return;
    if (entry >= 0) box->setCurrentIndex(entry);
    box->setEditText(shown);
}

// A box of choices whose entries carry their number as item data.
void ShowChoice(QComboBox* box, int choice) {
    const int entry = box->findData(choice);
    box->setCurrentIndex(entry >= 0 ? entry : 0);
}

}  // namespace

PropertyPage::PropertyPage(const sheet_pages::SheetPage& page, QWidget* parent)
    : QWidget(parent), m_page(page), m_exchange(page.exchange.begin(), page.exchange.end()) {
    setObjectName(page.objectName);
}

QString PropertyPage::ShownText(const std::string& bytes) { return Displayed(bytes); }

QString PropertyPage::Title() const { return QString::fromUtf8(m_page.title); }

void PropertyPage::Refuse(QWidget* control, const std::string& message) {
    UiServices::Instance().Message(this, QString::fromStdString(message),
                                   UiServices::Icon::Warning);
    m_failedControl = control;
    FocusFailedControl();
    throw Failed{};
}

void PropertyPage::ExchangeField(QWidget* control, int index, bool read) {
    const vexlume::FieldInfo& field = vexlume::Fields()[static_cast<std::size_t>(index)];
    auto* edit = qobject_cast<QLineEdit*>(control);
    auto* box = qobject_cast<QComboBox*>(control);
    vexlume::Emitter& e = emitter;
    const std::string typed = edit != nullptr ? edit->text().toStdString() : std::string();
    auto range = [&](double value) {
        if (auto problem = vexlume::RangeProblem(field, value)) Refuse(control, *problem);
    };
    switch (field.kind) {
        case vexlume::FieldKind::Number: {
            if (!read)
                return Show(edit, QString::fromStdString(vexlume::FormatGeneral6(field.number(e))));
            const std::optional<float> value = vexlume::ParseFloatField(typed);
            if (!value) Refuse(control, vexlume::kEnterNumber);
            field.number(e) = *value;
            return range(*value);
        }
        case vexlume::FieldKind::Count: {
            if (!read) return Show(edit, QString::number(field.count(e)));
            const std::optional<int> value = vexlume::ParseIntField(typed);
            if (!value) Refuse(control, vexlume::kEnterInteger);
            field.count(e) = *value;
            return range(*value);
        }
        case vexlume::FieldKind::Colour: {
            if (!read)
                return Show(edit, QString::fromStdString(vexlume::ColourText(field.colour(e))));
            const std::optional<vexlume::Rgb> value = vexlume::ParseColour(typed);
            if (!value) Refuse(control, vexlume::kEnterColour);
            field.colour(e) = *value;
            return;
        }
        case vexlume::FieldKind::Shape:
            if (!read) return ShowChoice(box, static_cast<int>(field.shape(e)));
            field.shape(e) = static_cast<vexlume::TweenShape>(box->currentData().toInt());
            return;
        case vexlume::FieldKind::Area:
            if (!read) return ShowChoice(box, static_cast<int>(field.area(e)));
            field.area(e) = static_cast<vexlume::AreaShape>(box->currentData().toInt());
            return;
        case vexlume::FieldKind::Blend:
            if (!read) return ShowInCombo(box, field.text(e));
            ReadBack(box->currentText(), field.text(e));
            break;
        case vexlume::FieldKind::Text:
            if (!read) return Show(edit, Displayed(field.text(e)));
            ReadBack(edit->text(), field.text(e));
            break;
    }
    // The texts the game reads, when the page checks them.
    if (!ChecksGameTexts()) return;
    if (auto problem = vexlume::GameTextProblem(field, field.text(e))) Refuse(control, *problem);
}

bool PropertyPage::UpdateData(bool bSaveAndValidate) {
    const bool wasExchanging = m_exchanging;
    m_exchanging = true;
    bool ok = true;
    try {
        const int entry = SelectedEntry();
        for (const std::string& name : m_exchange) {
            const int field = sheet_pages::FieldOf(name, entry);
            if (field < 0) continue;  // a per-entry control before the list is filled
            ExchangeField(findChild<QWidget*>(QString::fromStdString(name)), field,
                          bSaveAndValidate);
        }
        AfterExchange(bSaveAndValidate);
        if (!bSaveAndValidate) UpdateHelp();
    } catch (const Failed&) {
        ok = false;
    }
    m_exchanging = wasExchanging;
    return ok;
}

void PropertyPage::UpdateHelp() {
    vexlume::Emitter shown = emitter;
    for (const sheet_pages::Block& block : m_page.layout)
        for (const sheet_pages::Cell& cell : block.cells) {
            if (cell.kind != sheet_pages::CellKind::Blend) continue;
            if (auto* box = findChild<QComboBox*>(cell.name))
                vexlume::Field(cell.fields.front()).text(shown) = box->currentText().toStdString();
        }
    const int entry = SelectedEntry();
    for (QWidget* control : findChildren<QWidget*>()) {
        const QByteArray name = control->objectName().toUtf8();
        if (name.isEmpty()) continue;
        const QString help = field_help::Sheet(name.constData(), entry, shown);
        if (!help.isEmpty()) field_help::Show(control, help);
    }
}

void PropertyPage::OnInitDialog() {
    for (const sheet_pages::Block& block : m_page.layout)
        for (const sheet_pages::Cell& cell : block.cells)
            for (const char* word : cell.words)
                findChild<QComboBox*>(cell.name)->addItem(QString::fromUtf8(word));
    UpdateData(false);
    if (m_list != nullptr) FillList();
}

bool PropertyPage::OnApply() {
    if (applyHook) applyHook();
    return true;
}

void PropertyPage::OnSetActive() {
    if (!m_initialized) {
        m_initialized = true;
        OnInitDialog();
    } else {
        UpdateData(false);
    }
}

void PropertyPage::SetModified(bool modified) {
    m_modified = modified;
    if (modified) emit Modified();
}

void PropertyPage::FocusFailedControl() {
    if (m_failedControl == nullptr) return;
    m_failedControl->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(m_failedControl)) edit->selectAll();
}

QWidget* PropertyPage::MakeExtra(const sheet_pages::Cell& cell, QWidget* /*parent*/) {
    // A layout that names an extra control belongs to a page that makes it.
    throw std::logic_error(std::string("no page makes the control ") + cell.name);
}

QWidget* PropertyPage::MakeControl(const sheet_pages::Cell& cell, QWidget* parent) {
    using sheet_pages::CellKind;
    switch (cell.kind) {
        case CellKind::Edit: {
            QLineEdit* edit = MakeEdit(parent, cell.name, cell.id, cell.width);
            // A line the page composes is no edit of the user's.
            if (cell.readOnly)
                edit->setReadOnly(true);
            else
                connect(edit, &QLineEdit::textChanged, this, [this] { OnChangeField(); });
            return edit;
        }
        case CellKind::Choice: {
            auto* box = new QComboBox(parent);
            box->setObjectName(cell.name);
            SetControlId(box, cell.id);
            const vexlume::FieldInfo& field = vexlume::Field(cell.fields.front());
            for (int choice = field.firstChoice; choice <= field.lastChoice; ++choice)
                box->addItem(
                    field.kind == vexlume::FieldKind::Area
                        ? vexlume::AreaShapeName(static_cast<vexlume::AreaShape>(choice))
                        : vexlume::TweenShapeName(static_cast<vexlume::TweenShape>(choice)),
                    choice);
            // A choice the user picks is an edit; one the page shows is not.
            connect(box, &QComboBox::activated, this, [this] { OnChangeField(); });
            return box;
        }
        case CellKind::Blend: {
            auto* box = new QComboBox(parent);
            box->setObjectName(cell.name);
            SetControlId(box, cell.id);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            // What the user types is the blend mode as typed: no completion,
            // and no case-blind match that would turn "BL" into "blend".
            box->setCompleter(nullptr);
            box->setMinimumWidth(box->fontMetrics().horizontalAdvance(cell.sample) * cell.width);
            // Typing in the box is an edit; picking an entry from its list is
            // not.
            connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { OnChangeField(); });
            // The help may depend on the blend being typed.
            connect(box, &QComboBox::currentTextChanged, this, [this] { UpdateHelp(); });
            return box;
        }
        case CellKind::List: {
            auto* list = new QListWidget(parent);
            list->setObjectName(cell.name);
            SetControlId(list, cell.id);
            list->setSortingEnabled(true);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setFixedHeight(list->fontMetrics().height() * 4);
            list->setMaximumWidth(list->fontMetrics().horizontalAdvance(cell.sample) * cell.width);
            UseList(list);
            return list;
        }
        case CellKind::Extra: {
            QWidget* extra = MakeExtra(cell, parent);
            extra->setObjectName(cell.name);
            return extra;
        }
        case CellKind::Text:
            break;
    }
    return MakeLabel(parent, QString::fromUtf8(cell.label));
}

QLayout* PropertyPage::BuildBlock(const sheet_pages::Block& block, QWidget* parent,
                                  std::vector<QWidget*>& order) {
    using sheet_pages::Arrangement;
    using sheet_pages::CellKind;
    QGridLayout* grid = nullptr;
    QBoxLayout* line = nullptr;
    if (block.arrangement == Arrangement::Grid)
        grid = new QGridLayout;
    else if (block.arrangement == Arrangement::Column)
        line = new QVBoxLayout;
    else
        line = new QHBoxLayout;
    QWidget* list = nullptr;
    for (const sheet_pages::Cell& cell : block.cells) {
        QWidget* control = MakeControl(cell, parent);
        if (cell.kind == CellKind::Text) {
            if (grid != nullptr)
                grid->addWidget(control, cell.row, cell.column);
            else
                line->addWidget(control);
            continue;
        }
        if (cell.tabStop) order.push_back(control);
        if (cell.kind == CellKind::List) {
            list = control;
            continue;
        }
        QLabel* label = *cell.label != '\0'
                            ? MakeLabel(parent, QString::fromUtf8(cell.label), control)
                            : nullptr;
        if (grid != nullptr) {
            if (label != nullptr) grid->addWidget(label, cell.row, cell.column - 1);
            grid->addWidget(control, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        } else {
            if (label != nullptr) line->addWidget(label);
            line->addWidget(control);
        }
    }
    if (grid != nullptr) {
        if (block.stretchColumn >= 0) grid->setColumnStretch(block.stretchColumn, 1);
        if (block.stretchRow >= 0) grid->setRowStretch(block.stretchRow, 1);
    }
    if (block.arrangement == Arrangement::Row) line->addStretch(1);
    QLayout* made = grid != nullptr ? static_cast<QLayout*>(grid) : line;
    if (list == nullptr) return made;
    // The list stands left of the grid, which takes the room beside it.
    auto* beside = new QHBoxLayout;
    beside->addWidget(list);
    beside->addLayout(made, 1);
    return beside;
}

void PropertyPage::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    std::vector<QWidget*> order;
    for (const sheet_pages::Block& block : m_page.layout) {
        if (*block.title == '\0') {
            layout->addLayout(BuildBlock(block, this, order));
            continue;
        }
        auto* group = new QGroupBox(block.title, this);
        group->setLayout(BuildBlock(block, group, order));
        layout->addWidget(group);
    }
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // A control the read order leaves out is read after the ones it names,
    // in the layout's order.
    for (const sheet_pages::Block& block : m_page.layout)
        for (const sheet_pages::Cell& cell : block.cells)
            if (!cell.fields.empty() &&
                std::find(m_exchange.begin(), m_exchange.end(), cell.name) == m_exchange.end())
                m_exchange.emplace_back(cell.name);
    AddOtherFields(layout, order.empty() ? nullptr : order.back());
    layout->addStretch(1);
}

void PropertyPage::AddOtherFields(QVBoxLayout* layout, QWidget* last) {
    QGroupBox* group = nullptr;
    QFormLayout* form = nullptr;
    for (const vexlume::FieldInfo& field : vexlume::Fields()) {
        if (std::string(field.section) != m_page.section) continue;
        const std::string name = sheet_pages::ControlName(field);
        if (findChild<QWidget*>(QString::fromStdString(name)) != nullptr) continue;
        if (group == nullptr) {
            group = new QGroupBox("More", this);
            group->setObjectName("moreGroup");
            form = new QFormLayout(group);
            layout->addWidget(group);
        }
        const bool chosen =
            field.kind == vexlume::FieldKind::Shape || field.kind == vexlume::FieldKind::Area;
        const sheet_pages::Cell cell{
            .kind = chosen ? sheet_pages::CellKind::Choice : sheet_pages::CellKind::Edit,
            .name = name.c_str(),
            .fields = {field.id}};
        QWidget* control = MakeControl(cell, group);
        form->addRow(MakeLabel(group, QString::fromUtf8(field.label) + ":", control), control);
        if (last != nullptr) setTabOrder(last, control);
        last = control;
        m_exchange.push_back(name);
    }
}

void PropertyPage::UseList(QListWidget* list) {
    m_list = list;
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(list, &QListWidget::currentRowChanged, this,
            [this](int row) { ChangeListSelection(row); });
}

int PropertyPage::SelectedEntry() const {
    if (m_list == nullptr || m_entryRow < 0) return -1;
    return m_list->item(m_entryRow)->data(Qt::UserRole).toInt();
}

void PropertyPage::FillList() {
    m_selecting = true;
    for (std::size_t i = 0; i < m_page.entries.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromUtf8(m_page.entries[i]));
        item->setData(Qt::UserRole, static_cast<int>(i));
        m_list->addItem(item);
    }
    m_list->setCurrentRow(0);
    m_selecting = false;
    m_entryRow = 0;
    UpdateData(false);
}

namespace {

// Keys with which a list moves its selection.
bool MovesTheList(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            // Typing a letter jumps to the entry that begins with it.
            return !key.text().isEmpty() && key.text().at(0).isLetterOrNumber();
    }
}

}  // namespace

bool PropertyPage::eventFilter(QObject* watched, QEvent* event) {
    if (m_list != nullptr) {
        bool moving = false;
        if (watched == m_list->viewport() && (event->type() == QEvent::MouseButtonPress ||
                                              event->type() == QEvent::MouseButtonDblClick)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            QListWidgetItem* item = m_list->itemAt(mouse->position().toPoint());
            moving = item != nullptr && m_list->row(item) != m_list->currentRow();
        } else if (watched == m_list && event->type() == QEvent::KeyPress) {
            moving = MovesTheList(*static_cast<QKeyEvent*>(event));
        }
        if (moving && !m_exchanging && !UpdateData(true)) {
            FocusFailedControl();
            return true;  // the list stays as it is
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PropertyPage::ChangeListSelection(int row) {
    if (m_selecting || row < 0 || row == m_entryRow) return;
    if (!UpdateData(true)) {
        // A change the guard did not see: put the current row and the
        // highlight back together.
        m_selecting = true;
        m_list->setCurrentRow(m_entryRow, QItemSelectionModel::ClearAndSelect);
        m_selecting = false;
        FocusFailedControl();
        return;
    }
    m_entryRow = row;
    UpdateData(false);
}
