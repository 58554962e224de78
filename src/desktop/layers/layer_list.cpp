/*
 * Shows the document's layers as rows of a QListWidget and turns the user's gestures into undoable
 * document edits through EditEffect. The list never changes order, names or boxes on its own. Each
 * command edits the document, the document's notification calls Show or ShowSwatches, and the rows
 * are refilled from it. m_current is the chosen layer: Choose changes it and emits CurrentChanged,
 * while SetCurrent changes it from outside without emitting. m_showing is set while the widgets
 * are being filled, so the signals they fire are not taken for user edits.
 */
#include "desktop/layers/layer_list.h"

#include <QDataStream>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include <algorithm>

#include "core/colour/layer_colour.h"
#include "core/document/particle_doc.h"
#include "core/effectfile/effect_bounds.h"
#include "desktop/history/effect_edit_command.h"

namespace {

QToolButton* Button(QWidget* parent, const char* name, const QString& text, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

LayerList::LayerList(EffectDocument& doc, QUndoStack* stack, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_stack(stack) {
    setObjectName("layerListPane");
    m_list = new QListWidget(this);
    m_list->setObjectName("layerList");
    m_list->setAccessibleName("Layers");
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_list->setMaximumHeight(m_list->fontMetrics().height() * 6);
    m_add = Button(this, "layerAdd", "Add", "Add a layer of the default emitter after this one");
    m_duplicate = Button(this, "layerDuplicate", "Duplicate", "Add a copy of this layer after it");
    m_remove = Button(this, "layerRemove", "Remove", "Remove this layer");
    m_up = Button(this, "layerUp", "Up", "Move this layer up: the game draws it earlier");
    m_down = Button(this, "layerDown", "Down", "Move this layer down: the game draws it later");
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : {m_add, m_duplicate, m_remove, m_up, m_down}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    connect(m_add, &QToolButton::clicked, this, &LayerList::AddLayer);
    connect(m_duplicate, &QToolButton::clicked, this, &LayerList::DuplicateLayer);
    connect(m_remove, &QToolButton::clicked, this, &LayerList::RemoveLayer);
    connect(m_up, &QToolButton::clicked, this, [this] { MoveLayer(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { MoveLayer(1); });
    // Row changes made by Show itself are ignored; a row of -1 (nothing selected) chooses nothing.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing && row >= 0) Choose(static_cast<std::size_t>(row));
    });
    connect(m_list, &QListWidget::itemChanged, this, &LayerList::OnItemChanged);
    // The filter on the list catches Space; the one on the viewport catches drags and drops.
    m_list->installEventFilter(this);
    // A row dragged to another place moves the layer there, one step.
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->viewport()->setAcceptDrops(true);
    m_list->viewport()->installEventFilter(this);
    // A layer change refills every row; a parameter-only change just repaints the colour swatches.
    m_changes = m_doc.Subscribe([this](const vexlume::EffectChange& change) {
        if (change.Has(vexlume::EffectChange::Layers))
            Show();
        else if (change.Has(vexlume::EffectChange::Parameters))
            ShowSwatches();
    });
    // The rows are filled once here, before any change arrives.
    Show();
}

void LayerList::Show() {
    m_showing = true;
    const std::size_t count = m_doc.LayerCount();
    // Surplus rows are deleted from the end and missing ones appended, so existing items are
    // reused rather than rebuilt.
    while (static_cast<std::size_t>(m_list->count()) > count)
        delete m_list->takeItem(m_list->count() - 1);
    while (static_cast<std::size_t>(m_list->count()) < count) {
        auto* item = new QListWidgetItem(m_list);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable |
                       Qt::ItemIsUserCheckable);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const vexlume::Layer& layer = m_doc.LayerAt(i);
        QListWidgetItem* item = m_list->item(static_cast<int>(i));
        const QString name = QString::fromStdString(layer.name);
        // Text is set only when it differs; any itemChanged this fires meets m_showing and is
        // ignored.
        if (item->text() != name) item->setText(name);
        item->setCheckState(layer.hidden ? Qt::Unchecked : Qt::Checked);
        item->setToolTip(layer.hidden ? name + " (hidden: neither drawn nor exported)" : name);
    }
    ShowSwatches();
    m_showing = true;
    // When the chosen layer no longer exists, the last one is chosen instead. With m_current 3 and
    // three layers left, it becomes 2. CurrentChanged is sent only after m_showing is cleared,
    // because the layer the panel showed is gone.
    const bool moved = m_current >= count;
    if (moved) m_current = count - 1;
    m_list->setCurrentRow(static_cast<int>(m_current));
    // Remove is disabled for the only layer, Up on the first layer and Down on the last.
    m_remove->setEnabled(count > 1);
    m_up->setEnabled(m_current > 0);
    m_down->setEnabled(m_current + 1 < count);
    m_showing = false;
    if (moved) emit CurrentChanged(m_current);
}

namespace {

// The row a drag from this list carries, as the list's model writes it.
std::optional<int> DraggedRow(const QMimeData* data) {
    // This is the standard item-model drag format: for each dragged item, its row, column and a
    // map of roles. With single selection only the first entry is read.
    static const QString kRows = "application/x-qabstractitemmodeldatalist";
    if (data == nullptr || !data->hasFormat(kRows)) return std::nullopt;
    QByteArray encoded = data->data(kRows);
    QDataStream stream(&encoded, QIODevice::ReadOnly);
    int row = -1;
    int column = -1;
    QMap<int, QVariant> roles;
    stream >> row >> column >> roles;
    // A stream that ran short, or a negative row, is not a drag of a row.
    if (stream.status() != QDataStream::Ok || row < 0) return std::nullopt;
    return row;
}

}  // namespace

bool LayerList::DropEvent(QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    // Only drags from this list, or from outside this program (no source widget), are examined;
    // drags from other widgets here are refused.
    const std::optional<int> from = drop->source() == nullptr || drop->source() == m_list
                                        ? DraggedRow(drop->mimeData())
                                        : std::nullopt;
    if (!from || *from >= m_list->count()) return false;
    // DragEnter and DragMove are accepted as moves so the pointer shows a move; the layer itself
    // moves only on Drop.
    if (event->type() != QEvent::Drop) {
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        return true;
    }
    // Before the row under the pointer, or after it in its lower half; past
    // the last row, at the end.
    const QPoint at = drop->position().toPoint();
    const QModelIndex under = m_list->indexAt(at);
    int place = m_list->count();
    if (under.isValid()) {
        const QRect rect = m_list->visualRect(under);
        place = under.row() + (at.y() > rect.center().y() ? 1 : 0);
    }
    // The target counts the rows after the dragged row leaves its place. Row 1 dropped on the
    // lower half of row 3 gives place 4, then index 3. Row 3 dropped on the upper half of row 1
    // gives place 1 and index 1.
    const int to = place > *from ? place - 1 : place;
    // The list moves nothing itself: the effect moves, and the list shows it.
    drop->setDropAction(Qt::IgnoreAction);
    drop->accept();
    // Dropping a row onto its own place makes no step.
    if (to != *from) {
        const auto source = static_cast<std::size_t>(*from);
        const auto target = static_cast<std::size_t>(to);
        EditEffect(m_stack, m_doc, "Move Layer",
                   [this, source, target] { m_doc.MoveLayer(source, target); });
        // Choose follows the moved layer to its new index.
        Choose(target);
    }
    return true;
}

void LayerList::ShowSwatches() {
    // The flag is saved and restored because this runs from Show, where m_showing is already true,
    // and from the document's notification, where it is false.
    const bool showing = m_showing;
    m_showing = true;
    // The smaller of the row count and the layer count is used, in case the rows lag behind the
    // document.
    const int rows = std::min(m_list->count(), static_cast<int>(m_doc.LayerCount()));
    for (int row = 0; row < rows; ++row) {
        const vexlume::Emitter& e = m_doc.Params(static_cast<std::size_t>(row));
        QListWidgetItem* item = m_list->item(row);
        const QString key = vexlume::UsesColour(e)
                                ? QString::fromStdString(vexlume::ColourText(e.colourStart) + "/" +
                                                         vexlume::ColourText(e.colourEnd))
                                : QString();
        // The colour pair is cached on each item under UserRole + 1, so a row is repainted only
        // when its colours change. An empty key means the layer uses no colour and gets no icon.
        if (item->data(Qt::UserRole + 1).toString() == key) continue;
        item->setData(Qt::UserRole + 1, key);
        if (key.isEmpty()) {
            item->setIcon(QIcon());
            continue;
        }
        QPixmap swatch(16, 16);
        QPainter painter(&swatch);
        painter.fillRect(0, 0, 8, 16, QColor(e.colourStart.r, e.colourStart.g, e.colourStart.b));
        painter.fillRect(8, 0, 8, 16, QColor(e.colourEnd.r, e.colourEnd.g, e.colourEnd.b));
        // The painter must be ended before the pixmap is turned into an icon.
        painter.end();
        item->setIcon(QIcon(swatch));
    }
    m_showing = showing;
}

bool LayerList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
         event->type() == QEvent::Drop)) {
        // Anything else dropped (a file) is for the window, not the list.
        if (!DropEvent(event)) event->ignore();
        // Every drag event over the viewport is consumed here, so the view's own drop handling
        // never runs; an ignored one is simply not accepted by the list.
        return true;
    }
    // Space ticks the chosen row's box, as in any list of boxes; the
    // window's Play/Pause key must not take it first.
    if (watched == m_list && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            // Accepting the override makes Space arrive at the list as a key press instead of
            // firing a shortcut.
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LayerList::SetCurrent(std::size_t layer) {
    // An out-of-range or unchanged layer does nothing, and unlike Choose no CurrentChanged is
    // sent.
    if (layer >= m_doc.LayerCount() || layer == m_current) return;
    m_current = layer;
    Show();
}

void LayerList::Choose(std::size_t layer) {
    if (layer == m_current) return;
    m_current = layer;
    Show();
    // Emitted after Show, so receivers find the row already chosen.
    emit CurrentChanged(layer);
}

void LayerList::OnItemChanged(QListWidgetItem* item) {
    // Changes caused by Show or ShowSwatches are skipped.
    if (m_showing) return;
    const int row = m_list->row(item);
    if (row < 0) return;
    const auto layer = static_cast<std::size_t>(row);
    const vexlume::Layer& now = m_doc.LayerAt(layer);
    // A tick change and a rename arrive through the same signal. The box is compared first, and
    // only an unchanged box goes on to the name.
    const bool hidden = item->checkState() == Qt::Unchecked;
    if (hidden != now.hidden) {
        EditEffect(m_stack, m_doc, hidden ? "Hide Layer" : "Show Layer",
                   [this, layer, hidden] { m_doc.SetLayerHidden(layer, hidden); });
        emit Status(QString("Layer \"%1\" %2.")
                        .arg(QString::fromStdString(now.name),
                             hidden ? "hidden: it is neither drawn nor exported" : "shown"));
        return;
    }
    const std::string name = item->text().toStdString();
    if (name == now.name) return;
    if (auto problem = m_doc.LayerNameProblem(layer, name)) {
        emit Status(QString::fromStdString(*problem));
        // A refused name is reported as status and the row's old text is put back.
        Show();  // the name as it was
        return;
    }
    EditEffect(m_stack, m_doc, "Rename Layer",
               [this, layer, name] { m_doc.RenameLayer(layer, name); });
}

// Whether a layer of `particles` more fits the effect's bounds; when not,
// the status bar says why.
bool LayerList::RoomForLayer(std::int32_t particles) {
    // For example, with 900 particles stored and an emitter of 200, the bound is checked for 1100
    // particles and one more layer. A negative count adds nothing.
    const auto problem = vexlume::EffectBoundProblem(
        vexlume::StoredParticles(m_doc.GetEffect()) + std::max<std::int32_t>(particles, 0),
        m_doc.LayerCount() + 1);
    if (problem) emit Status(QString::fromStdString(*problem));
    return !problem;
}

void LayerList::AddLayer() {
    if (!RoomForLayer(vexlume::Emitter{}.particleCount)) return;
    std::size_t added = m_current;
    // added starts at m_current so that, if the lambda never runs, Choose sees the same layer and
    // does nothing.
    EditEffect(m_stack, m_doc, "Add Layer", [this, &added] { added = m_doc.AddLayer(m_current); });
    Choose(added);
}

void LayerList::DuplicateLayer() {
    if (!RoomForLayer(m_doc.Params(m_current).particleCount)) return;
    std::size_t added = m_current;
    const std::size_t original = m_current;
    EditEffect(m_stack, m_doc, "Duplicate Layer",
               [this, &added] { added = m_doc.DuplicateLayer(m_current); });
    Choose(added);
    // The status message is sent only when a new layer came about.
    if (added != original)
        emit Status(QString("\"%1\" is a copy of \"%2\" with particles of its own (a new "
                            "arrangement), so that it does not hide on top of it.")
                        .arg(QString::fromStdString(m_doc.LayerAt(added).name),
                             QString::fromStdString(m_doc.LayerAt(original).name)));
}

void LayerList::RemoveLayer() {
    // The last layer is never removed, matching the disabled button.
    if (m_doc.LayerCount() <= 1) return;
    const std::size_t removed = m_current;
    EditEffect(m_stack, m_doc, "Remove Layer", [this, removed] { m_doc.RemoveLayer(removed); });
    // The layer now at the removed index is chosen, or else the new last one: removing index 2 of
    // three leaves two layers, so index 1 is chosen.
    const std::size_t next = removed < m_doc.LayerCount() ? removed : m_doc.LayerCount() - 1;
    // m_current is set before Show, so Show's own clamp does not also emit. CurrentChanged is
    // always sent, because even the same index now holds a different layer.
    m_current = next;
    Show();
    emit CurrentChanged(next);
}

void LayerList::MoveLayer(int by) {
    // Signed arithmetic keeps Up on layer 0 from wrapping round to a huge unsigned index.
    const long long to = static_cast<long long>(m_current) + by;
    if (to < 0 || to >= static_cast<long long>(m_doc.LayerCount())) return;
    const std::size_t from = m_current;
    EditEffect(m_stack, m_doc, "Move Layer",
               [this, from, to] { m_doc.MoveLayer(from, static_cast<std::size_t>(to)); });
    // The choice follows the moved layer.
    Choose(static_cast<std::size_t>(to));
}
