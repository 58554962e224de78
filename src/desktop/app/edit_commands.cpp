// The Edit menu: the undo steps, the effect's properties and texture, its
// arrangement, its layers through the clipboard, and the preferences.
#include <QAction>
#include <QUndoStack>

#include "core/document/particle_doc.h"
#include "core/engine/game_names.h"
#include "desktop/app/command_row.h"
#include "desktop/app/main_frame.h"
#include "desktop/app/preferences_dlg.h"
#include "desktop/gamecheck/game_check_window.h"
#include "desktop/history/effect_edit_command.h"
#include "desktop/layers/layer_clipboard.h"
#include "desktop/platform/ui_services.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/properties/properties_command.h"
#include "desktop/settings/settings.h"
#include "desktop/templates/template_gallery.h"
#include "desktop/texturebrowser/texture_browser.h"

// The Edit menu's rows, in its order.
std::span<const CommandRow> MainWindow::EditCommands() {
    using F = MainWindow;
    using namespace command_keys;
    // Built once, on the first call, and shared by every later call. RunCommand ends the panel's
    // edit before a row with endsEdit runs, so Preferences alone leaves an edit open.
    // UpdateCommandStates reads enabled only where a row sets it, so only Undo and Redo here are
    // greyed out by state. The Keep Arrangement check mark is set from the current layer's
    // keepArrangement by OnEffectChange and SetCurrentLayer.
    static const CommandRow rows[] = {
        // Undo and Redo name the step they take back ("Undo Properties").
        {.id = CommandEditUndo,
         .objectName = "editUndo",
         .menu = "&Edit",
         .label = "&Undo",
         .key = Ctrl(Qt::Key_Z),
         .prompt = "Undo the last action",
         .endsEdit = true,
         .run = [](F& f) { f.OnUndo(); },
         .enabled = [](const F& f) { return f.CanUndo(); }},
        {.id = CommandEditRedo,
         .objectName = "editRedo",
         .menu = "&Edit",
         .label = "&Redo",
         .key = Ctrl(Qt::Key_Y),
         .otherKey = CtrlShift(Qt::Key_Z),
         .prompt = "Redo the previously undone action",
         .endsEdit = true,
         .run = [](F& f) { f.OnRedo(); },
         .enabled = [](const F& f) { return f.CanRedo(); }},
        {.id = CommandEditProperties,
         .objectName = "editProperties",
         .menu = "&Edit",
         .label = "&Properties...",
         .key = Qt::ALT | Qt::Key_Return,
         .prompt = "Edit the properties for this particle system",
         .tooltip = "Properties",
         .separatorBefore = true,
         .endsEdit = true,
         .run = [](F& f) { f.OnEditProperties(); }},
        {.id = CommandEditChooseTexture,
         .objectName = "editChooseTexture",
         .menu = "&Edit",
         .label = "Choose &Texture...",
         .key = Ctrl(Qt::Key_T),
         .prompt = "Choose the particles' texture from the images of the game folder",
         .tooltip = "Choose Texture",
         .endsEdit = true,
         .run = [](F& f) { f.OnChooseTexture(); }},
        {.id = CommandEditCopyBrushes,
         .objectName = "editCopyBrushes",
         .menu = "&Edit",
         .label = "Copy &Brushes",
         .key = Ctrl(Qt::Key_B),
         .prompt = "Copy the effect's brushes to the clipboard as one group, to paste into a map "
                   "editor",
         .tooltip = "Copy Brushes",
         .endsEdit = true,
         .run = [](F& f) { f.OnCopyBrushes(); }},
        {.id = CommandEditKeepArrangement,
         .objectName = "editKeepArrangement",
         .menu = "&Edit",
         .label = "&Keep Particle Arrangement",
         .prompt = "Keep this arrangement of particles with the effect: every opening, picture "
                   "and export draws these particles",
         .tooltip = "Keep Particle Arrangement",
         .separatorBefore = true,
         .endsEdit = true,
         .checkable = true,
         .run = [](F& f) { f.OnKeepArrangement(); }},
        {.id = CommandEditNewArrangement,
         .objectName = "editNewArrangement",
         .menu = "&Edit",
         .label = "&New Arrangement",
         .key = Ctrl(Qt::Key_R),
         .prompt = "Draw a new arrangement of particles with the same settings",
         .tooltip = "New Arrangement",
         .endsEdit = true,
         .run = [](F& f) { f.OnNewArrangement(); }},
        {.id = CommandEditCopyLayer,
         .objectName = "editCopyLayer",
         .menu = "&Edit",
         .label = "Copy &Layer",
         .prompt = "Copy the chosen layer to the clipboard, to paste it into this or another "
                   "effect",
         .tooltip = "Copy Layer",
         .separatorBefore = true,
         .endsEdit = true,
         .run = [](F& f) { f.OnCopyLayer(); }},
        {.id = CommandEditPasteLayer,
         .objectName = "editPasteLayer",
         .menu = "&Edit",
         .label = "Paste L&ayer",
         .prompt = "Paste the layer on the clipboard after the chosen layer",
         .tooltip = "Paste Layer",
         .endsEdit = true,
         .run = [](F& f) { f.OnPasteLayer(); }},
        {.id = CommandEditPreferences,
         .objectName = "editPreferences",
         .menu = "&Edit",
         .label = "Pre&ferences...",
         .prompt = "Choose the game folder the textures come from, and the particle budget of a "
                   "map",
         .tooltip = "Preferences",
         .separatorBefore = true,
         .run = [](F& f) { f.OnEditPreferences(); }},
    };
    // The span points into the static array, so it stays valid for the whole run of the program.
    return rows;
}

void MainWindow::CreateEditCommands() {
    // The property sheet gets the window's own undo stack, so a property edit becomes a step that
    // Undo and Redo walk like any other.
    m_properties = std::make_unique<SheetCommand>();
    // The pointer is copied here and not looked up again, so m_undoStack must already be set when
    // this runs.
    m_properties->undoStack = m_undoStack;
}

// These four hand the work to the QUndoStack; ShowUndoSteps reads the same stack for the step
// names shown on the menu.
bool MainWindow::CanUndo() const { return m_undoStack->canUndo(); }
bool MainWindow::CanRedo() const { return m_undoStack->canRedo(); }
void MainWindow::OnUndo() { m_undoStack->undo(); }
void MainWindow::OnRedo() { m_undoStack->redo(); }

// The sheet edits the current layer, m_layer, of the document.
void MainWindow::OnEditProperties() { m_properties->OnEditProperties(m_doc, m_layer); }

// m_mapCommands reports its outcome through the status reporter that CreateExportCommands gives
// it.
void MainWindow::OnCopyBrushes() { m_mapCommands.OnCopyBrushes(); }

void MainWindow::OnChooseTexture() {
    // The browser opens on the current layer's texture and searches the same folders the preview
    // uses.
    TextureBrowser browser(this, Settings::GameFoldersToSearch(),
                           QString::fromStdString(m_doc.Params(m_layer).texture));
    // The flag is captured by reference; the browser lives until the function returns, so the
    // reference stays valid while the dialog runs.
    bool preferences = false;
    connect(&browser, &TextureBrowser::OpenPreferences, this,
            [&preferences] { preferences = true; });
    const bool chosen = UiServices::Instance().RunDialog(browser) == QDialog::Accepted;
    // A request for the preferences wins over any texture chosen in the same run: the preferences
    // open and the choice is dropped.
    if (preferences) {
        OnEditPreferences();
        return;
    }
    if (!chosen) return;
    const std::string path = browser.ChosenPath();
    // Choosing the texture the layer already has makes no undo step and does not mark the document
    // modified.
    if (path == m_doc.Params(m_layer).texture) return;
    // CheckField returns a problem text only when the path is refused; the warning is then the
    // only result and the effect is left as it was.
    if (auto problem = vexlume::CheckField(vexlume::EffectField::Texture, path)) {
        UiServices::Instance().Message(this, QString::fromStdString(*problem),
                                       UiServices::Icon::Warning);
        return;
    }
    // The editor image follows while it still names the old texture, or a
    // new effect's placeholder, which no game has.
    EditEffect(m_undoStack, m_doc, "Choose Texture", [this, path] {
        // A copy of the layer's emitter is edited and written back whole. Example: editorImage
        // "a.tga" and texture "a.tga", choosing "b.tga", gives both "b.tga". A separate
        // editorImage "c.tga" stays, and only the texture becomes "b.tga".
        vexlume::Emitter emitter = m_doc.Params(m_layer);
        if (emitter.editorImage == emitter.texture ||
            emitter.editorImage == vexlume::Emitter{}.editorImage)
            emitter.editorImage = path;
        emitter.texture = path;
        m_doc.SetParams(emitter, m_layer);
    });
}

// Keeping the arrangement is a change of the effect: stored with it, and a
// step that can be undone.
void MainWindow::OnKeepArrangement() {
    // Qt flips a checkable action's state before it emits triggered, so this reads the state the
    // user just chose.
    const bool keep = Action(CommandEditKeepArrangement)->isChecked();
    EditEffect(m_undoStack, m_doc, "Keep Particle Arrangement",
               [this, keep] { m_doc.SetKeepArrangement(keep, m_layer); });
}

void MainWindow::OnNewArrangement() {
    // A fresh arrangement of the current layer's particles, as one undoable step named "New
    // Arrangement".
    EditEffect(m_undoStack, m_doc, "New Arrangement", [this] { m_doc.NewArrangement(m_layer); });
}

void MainWindow::OnCopyLayer() {
    // Copying reads the document and does not change it, so it makes no undo step.
    CopyLayerToClipboard(m_doc.LayerAt(m_layer));
    ShowStatus(QString("The layer \"%1\" is on the clipboard: Edit > Paste Layer puts it into "
                       "this or another effect.")
                   .arg(QString::fromStdString(m_doc.LayerAt(m_layer).name)));
}

void MainWindow::OnPasteLayer() {
    // LayerOnClipboard fills this only when it can say why the clipboard is unusable; when it
    // stays empty, the generic hint below is shown instead.
    QString problem;
    std::optional<vexlume::Layer> layer = LayerOnClipboard(&problem);
    if (!layer) {
        ShowStatus(problem.isEmpty() ? QString("The clipboard holds no layer: copy one with Edit "
                                               "> Copy Layer first.")
                                     : problem);
        return;
    }
    // The name is saved before the edit, because the edit moves *layer into the document.
    const std::string name = layer->name;
    // The lambda overwrites this with the index that InsertLayer returns for the pasted layer.
    std::size_t added = m_layer;
    EditEffect(m_undoStack, m_doc, "Paste Layer",
               [this, &layer, &added] { added = m_doc.InsertLayer(m_layer, std::move(*layer)); });
    SetCurrentLayer(added);
    // InsertLayer may rename a layer whose name the effect already has. Comparing with the saved
    // name picks the message: pasting "Smoke" into an effect that has a "Smoke" layer gives
    // another name, and both names are shown.
    const std::string& now = m_doc.LayerAt(added).name;
    ShowStatus(now == name ? QString("Pasted the layer \"%1\".").arg(QString::fromStdString(now))
                           : QString("Pasted the layer \"%1\" as \"%2\": the effect has a "
                                     "layer of that name.")
                                 .arg(QString::fromStdString(name), QString::fromStdString(now)));
}

void MainWindow::OnEditPreferences() {
    // The dialog opens on the current game folder, with the current layer's texture given to it.
    PreferencesDialog dialog(this, Settings::GameFolder(),
                             QString::fromStdString(m_doc.Params(m_layer).texture));
    // Cancelling leaves every setting as it was.
    if (UiServices::Instance().RunDialog(dialog) != QDialog::Accepted) return;
    Settings::SetGameFolder(dialog.GameFolder());
    Settings::SetParticleBudget(dialog.ParticleBudget());
    Settings::SetFrameOnOpen(dialog.FrameOnOpen());
    // GameFoldersToSearch is read after SetGameFolder, so the preview searches the folders as the
    // new folder makes them.
    m_view->SetGameFolders(Settings::GameFoldersToSearch());
    m_gameCheck->ForgetTexture();
    // The gallery's thumbnails are drawn anew with the new folder's
    // textures when it next opens.
    if (m_gallery != nullptr && !m_gallery->isVisible()) {
        // deleteLater rather than delete, so the gallery is destroyed only once control is back in
        // the event loop.
        m_gallery->deleteLater();
        m_gallery = nullptr;
    }
}
