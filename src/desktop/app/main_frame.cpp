/*
 * The main window's shared machinery. It finds actions and command rows, and runs every command
 * under one rule set: menus, recent files, dropped files and closing all go through RunCommand. It
 * keeps enabled states, the Undo and Redo names and the title in step with document changes. It
 * holds back the preview until the window's first frame. On close it stores the camera, time and
 * layer under the file's path, and RestoreView puts them back.
 */
#include "desktop/app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "core/document/particle_doc.h"
#include "core/preview/scene.h"
#include "desktop/animation/picture_commands.h"
#include "desktop/app/command_row.h"
#include "desktop/app/document_commands.h"
#include "desktop/export/export_commands.h"
#include "desktop/fileviews/file_views.h"
#include "desktop/gamecheck/game_check_window.h"
#include "desktop/help/help_windows.h"
#include "desktop/history/effect_edit_command.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/playback/playback_bar.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/properties/properties_command.h"
#include "desktop/settings/recent_file_list.h"
#include "desktop/settings/settings.h"
#include "desktop/templates/template_folder.h"
#include "desktop/templates/template_gallery.h"

MainWindow::~MainWindow() {
    // The window is hidden by the toolkit's part of the destruction, after
    // this frame's own members (its actions among them) are gone: the bars
    // and the panel must not tell this frame that they were hidden then.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

QAction* MainWindow::Action(CommandId commandId) const {
    // Ids without an action, such as the recent-file row's, give nullptr, so callers that may meet
    // one must test for it.
    auto it = m_actions.find(commandId);
    return it == m_actions.end() ? nullptr : it->second;
}

const CommandRow& MainWindow::RowOf(CommandId id) const {
    // A linear search over the rows, which are few; the first row with the id wins.
    for (const CommandRow& row : m_rows)
        if (row.id == id) return row;
    // Every id has its row (a test walks them all): not reached.
    return m_rows.front();
}

void MainWindow::RunCommand(CommandId id, const std::function<void()>& command) {
    // A command whose entry is greyed out does not run by any other way.
    if (const QAction* action = Action(id); action != nullptr && !action->isEnabled()) return;
    // m_panel is tested because a command may run before the panel exists.
    if (RowOf(id).endsEdit && m_panel != nullptr) m_panel->EndEdit();
    command();
}

void MainWindow::UpdateCommandStates() {
    // A row without an enabled function keeps whatever state its action already has.
    for (const CommandRow& row : m_rows)
        if (row.enabled != nullptr)
            if (QAction* action = Action(row.id)) action->setEnabled(row.enabled(*this));
    ShowUndoSteps();
}

// Undo and Redo name the step they take back ("Undo Properties").
void MainWindow::ShowUndoSteps() {
    Action(CommandEditUndo)
        ->setText(m_undoStack->canUndo() ? "&Undo " + m_undoStack->undoText() : QString("&Undo"));
    Action(CommandEditRedo)
        ->setText(m_undoStack->canRedo() ? "&Redo " + m_undoStack->redoText() : QString("&Redo"));
}

void MainWindow::OnEffectChange(const vexlume::EffectChange& change) {
    using vexlume::EffectChange;
    // Any change that carries FileState only retitles and returns, even if it carries other flags
    // too.
    if (change.Has(EffectChange::FileState)) {
        // The title names the file and marks it modified however that
        // comes about.
        ShowTitle();
        return;
    }
    // Keeps the current layer in range after layers are removed: with 3 layers and the third
    // current, deleting one moves to index 1.
    if (m_layer >= m_doc.LayerCount()) SetCurrentLayer(m_doc.LayerCount() - 1);
    Action(CommandEditKeepArrangement)->setChecked(m_doc.LayerAt(m_layer).keepArrangement);
    if (change.Has(EffectChange::Layers)) ShowTitle();
    UpdateCommandStates();
    // What an open had to say (a damaged trailer left out), once.
    const std::string note = m_doc.TakeOpenNote();
    // TakeOpenNote hands the note over once, so a later change does not show it again.
    if (!note.empty()) ShowStatus(QString::fromStdString(note));
}

void MainWindow::showEvent(QShowEvent* event) {
    // The filter is installed only until the first frame is drawn; eventFilter removes it then.
    if (!m_firstFrameDrawn) windowHandle()->installEventFilter(this);
    QMainWindow::showEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Once the window has drawn its first frame (after its first exposure
    // is handled), the preview draws its own.
    if (watched == windowHandle() && event->type() == QEvent::Expose && !m_firstFrameDrawn &&
        windowHandle()->isExposed()) {
        m_firstFrameDrawn = true;
        windowHandle()->removeEventFilter(this);
        // The zero timer lets the current expose finish before the signal is emitted and the
        // preview is shown and allowed to draw.
        QTimer::singleShot(0, this, [this] {
            emit FirstFrameDrawn();
            m_viewContainer->show();
            m_view->ReleaseFrames();
        });
    }
    if (watched == m_viewContainer && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys without Ctrl or Alt go to the preview's camera first; keys with them are left to
        // the menu shortcuts, and keys the camera does not take go on as usual.
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 &&
            m_view->HandleCameraKey(key->key()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::SetCurrentLayer(std::size_t layer) {
    // A layer index out of range is ignored, and the current layer stays as it was.
    if (layer >= m_doc.LayerCount()) return;
    const bool changed = layer != m_layer;
    m_layer = layer;
    m_panel->SetLayer(layer);
    Action(CommandEditKeepArrangement)->setChecked(m_doc.LayerAt(m_layer).keepArrangement);
    ShowTitle();
    // The status message appears only when the layer really changes and the effect has more than
    // one layer.
    if (changed && m_doc.LayerCount() > 1)
        ShowStatus(QString("Editing the layer \"%1\".")
                       .arg(QString::fromStdString(m_doc.LayerAt(layer).name)));
}

void MainWindow::ShowTitle() {
    // "[*]" is where the desktop marks a modified document: "Untitled* -
    // Vexlume"; unmodified, the title reads "Untitled - Vexlume". With
    // several layers, the one being edited follows the name.
    QString title = QFile::decodeName(QByteArray::fromStdString(m_doc.GetTitle())) + "[*]";
    if (m_doc.LayerCount() > 1)
        title += " (" + QString::fromStdString(m_doc.LayerAt(m_layer).name) + ")";
    setWindowTitle(title + " - Vexlume");
    // setWindowModified shows or hides the "*" at the "[*]" mark.
    setWindowModified(m_doc.IsModified());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    bool close = false;
    // The window stays open unless SaveModified returns true; it also stays open when Exit is
    // greyed out, because RunCommand then skips the command.
    RunCommand(CommandAppExit, [this, &close] { close = m_commands->SaveModified(); });
    if (!close) {
        event->ignore();
        return;
    }
    // The view is remembered before OnCloseDocument, since it is stored under the document's path.
    RememberView();
    Settings::SetWindow(saveGeometry(), saveState(), statusBar()->isVisible());
    Settings::SetGameCheckOpen(m_gameCheck->isVisible());
    m_gameCheck->hide();
    m_doc.OnCloseDocument();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only a drag whose first URL is a local file is accepted; any further URLs are ignored here
    // and on drop.
    if (event->mimeData()->hasUrls() && !event->mimeData()->urls().isEmpty() &&
        event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    activateWindow();
    const QString path = urls.first().toLocalFile();
    // The path is captured by reference, which holds because RunCommand runs the command before it
    // returns.
    RunCommand(CommandFileOpen, [this, &path] { m_commands->OpenDocumentFile(path); });
}

void MainWindow::RememberView() {
    const std::string& path = m_doc.GetPathName();
    // A document never saved has no path, so its view is not remembered.
    if (path.empty()) return;
    const OrbitCamera& camera = m_view->Camera();
    FileView view;
    view.yaw = camera.yaw;
    view.pitch = camera.pitch;
    view.fov = camera.fov;
    for (int k = 0; k < 3; ++k) view.centre[k] = camera.centre[k];
    view.distance = camera.distance;
    view.time = m_view->Clock().Time();
    view.playing = m_view->Clock().Playing();
    view.layer = static_cast<int>(m_layer);
    FileViews::Remember(QFile::decodeName(QByteArray::fromStdString(path)), view);
}

void MainWindow::RestoreView(bool withCamera) {
    const std::optional<FileView> view =
        FileViews::Find(QFile::decodeName(QByteArray::fromStdString(m_doc.GetPathName())));
    if (!view) return;
    // Without the camera, the playback state, the time and the layer are still restored.
    if (withCamera) {
        OrbitCamera& camera = m_view->Camera();
        camera.yaw = view->yaw;
        camera.pitch = view->pitch;
        camera.fov = view->fov;
        for (int k = 0; k < 3; ++k) camera.centre[k] = view->centre[k];
        camera.distance = view->distance;
    }
    m_view->SetPlaying(view->playing);
    // A stored negative time is clamped to 0 before seeking.
    m_view->Clock().Seek(std::max(0.0f, view->time));
    // The stored layer is applied only if the file still has that many layers; otherwise the
    // current layer stays.
    if (static_cast<std::size_t>(view->layer) < m_doc.LayerCount())
        SetCurrentLayer(static_cast<std::size_t>(view->layer));
    m_playbackBar->OnDocumentChanged();
    m_playbackBar->ShowPlayState();
    m_view->Redraw();
}
