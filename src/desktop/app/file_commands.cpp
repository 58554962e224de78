// The File menu: new, open, save, the templates, the exports, the recent
// files and exit.
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/document/particle_doc.h"
#include "core/effectfile/effect_file.h"
#include "desktop/animation/picture_commands.h"
#include "desktop/app/command_row.h"
#include "desktop/app/document_commands.h"
#include "desktop/app/main_frame.h"
#include "desktop/export/export_commands.h"
#include "desktop/history/effect_edit_command.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/platform/ui_services.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/settings/recent_file_list.h"
#include "desktop/settings/settings.h"
#include "desktop/templates/template_gallery.h"

// The File menu's rows, in its order.
std::span<const CommandRow> MainWindow::FileCommands() {
    using F = MainWindow;
    using namespace command_keys;
    // Built once. The three export rows carry the menu path "&File>&Export", so they sit in a
    // submenu of File. The recent-file row has no run: RebuildRecentFiles makes its actions and
    // gives each its own command. New, Open and Save also get toolbar buttons.
    static const CommandRow rows[] = {
        {.id = CommandFileNew,
         .objectName = "fileNew",
         .menu = "&File",
         .label = "&New",
         .key = Ctrl(Qt::Key_N),
         .prompt = "Create a new document",
         .tooltip = "New",
         .endsEdit = true,
         .toolbar = ToolbarPlace::Button,
         .run = [](F& f) { f.OnFileNew(); }},
        {.id = CommandFileNewFromTemplate,
         .objectName = "fileNewFromTemplate",
         .menu = "&File",
         .label = "New from &Template...",
         .prompt = "Start a new effect from a ready one: fire, smoke, sparks, rain...",
         .tooltip = "New from Template",
         .endsEdit = true,
         .run = [](F& f) { f.OnNewFromTemplate(); }},
        {.id = CommandFileOpen,
         .objectName = "fileOpen",
         .menu = "&File",
         .label = "&Open...",
         .key = Ctrl(Qt::Key_O),
         .prompt = "Open an existing document",
         .tooltip = "Open",
         .endsEdit = true,
         .toolbar = ToolbarPlace::Button,
         .run = [](F& f) { f.OnFileOpen(); }},
        {.id = CommandFileSave,
         .objectName = "fileSave",
         .menu = "&File",
         .label = "&Save",
         .key = Ctrl(Qt::Key_S),
         .prompt = "Save the active document",
         .tooltip = "Save",
         .endsEdit = true,
         .toolbar = ToolbarPlace::Button,
         .run = [](F& f) { f.OnFileSave(); }},
        {.id = CommandFileSaveAs,
         .objectName = "fileSaveAs",
         .menu = "&File",
         .label = "Save &As...",
         .key = CtrlShift(Qt::Key_S),
         .prompt = "Save the active document with a new name",
         .tooltip = "Save As",
         .endsEdit = true,
         .run = [](F& f) { f.OnFileSaveAs(); }},
        {.id = CommandFileSaveAsTemplate,
         .objectName = "fileSaveAsTemplate",
         .menu = "&File",
         .label = "Save as Te&mplate...",
         .prompt = "Save the effect among your own templates in the gallery",
         .tooltip = "Save as Template",
         .endsEdit = true,
         .run = [](F& f) { f.OnSaveAsTemplate(); }},
        {.id = CommandExportShader,
         .objectName = "exportShader",
         .menu = "&File>&Export",
         .label = "Shader...",
         .prompt = "Export the particle system to a Q3A shader",
         .tooltip = "Export Shader",
         .separatorBefore = true,
         .endsEdit = true,
         .run = [](F& f) { f.Exports().RunExport(vexlume::CommandKind::Shader); }},
        {.id = CommandExportPrefab,
         .objectName = "exportPrefab",
         .menu = "&File>&Export",
         .label = "Prefab...",
         .prompt = "Export the particle system to a Radiant Prefab",
         .tooltip = "Export prefab",
         .endsEdit = true,
         .run = [](F& f) { f.Exports().RunExport(vexlume::CommandKind::Prefab); }},
        {.id = CommandExportIntoMap,
         .objectName = "exportIntoMap",
         .menu = "&File>&Export",
         .label = "Into &Map...",
         .prompt = "Put the effect's brushes into a map file, in place of the ones it put there "
                   "before",
         .tooltip = "Into Map",
         .endsEdit = true,
         .run = [](F& f) { f.Exports().RunExport(vexlume::CommandKind::Into); }},
        {.id = CommandExportPicture,
         .objectName = "exportPicture",
         .menu = "&File>&Export",
         .label = "P&icture...",
         .prompt = "Export the preview at this moment to a PNG picture",
         .tooltip = "Export Picture",
         .separatorBefore = true,
         .endsEdit = true,
         .run = [](F& f) { f.OnExportPicture(); }},
        {.id = CommandExportAnimation,
         .objectName = "exportAnimation",
         .menu = "&File>&Export",
         .label = "&Animation...",
         .prompt = "Export the preview's motion to an animated WebP or numbered PNG pictures",
         .tooltip = "Export Animation",
         .endsEdit = true,
         .run = [](F& f) { f.OnExportAnimation(); }},
        // The recent files' place: a disabled "Recent File" while the list is
        // empty, else one entry a file, each with this prompt.
        {.id = CommandRecentFile,
         .objectName = "recentFiles",
         .menu = "&File",
         .label = "Recent File",
         .prompt = "Open this document",
         .separatorBefore = true,
         .endsEdit = true},
        {.id = CommandAppExit,
         .objectName = "appExit",
         .menu = "&File",
         .label = "E&xit",
         .key = Ctrl(Qt::Key_Q),
         .prompt = "Quit the application; prompts to save documents",
         .tooltip = "Exit",
         .endsEdit = true,
         .run = [](F& f) { f.OnAppExit(); }},
    };
    // The span points into the static array, which lives as long as the program.
    return rows;
}

void MainWindow::OnFileNew() { m_commands->OnFileNew(); }
void MainWindow::OnFileOpen() { m_commands->OnFileOpen(); }
void MainWindow::OnFileSave() { m_commands->OnFileSave(); }
void MainWindow::OnFileSaveAs() { m_commands->OnFileSaveAs(); }
// close() reaches closeEvent, so Exit and the window's own close button take the same way: the
// save prompt, then the remembered view and settings.
void MainWindow::OnAppExit() { close(); }

// The exports' own commands, which the window runs and reports for.
void MainWindow::CreateExportCommands() {
    // One reporter is shared by the exports, the pictures and the map commands, so all of their
    // messages end up in the window's status bar.
    auto report = [this](const QString& text) { ShowStatus(text); };
    m_exports = std::make_unique<ExportCommands>(m_doc, this);
    m_exports->SetStatusReporter(report);
    // The exports change the document's no-picmip flag through this callback, so the change is an
    // undoable step named "Full Texture Detail", not a change made behind the undo stack.
    m_exports->SetNoPicmipChanger([this](bool noPicmip) {
        EditEffect(m_undoStack, m_doc, "Full Texture Detail",
                   [this, noPicmip] { m_doc.SetNoPicmip(noPicmip); });
    });
    // PictureCommands is given the preview, so m_view must exist before this runs.
    m_pictures = std::make_unique<PictureCommands>(m_doc, *m_view, this);
    m_pictures->SetStatusReporter(report);
    m_mapCommands.SetStatusReporter(report);
}

void MainWindow::OnExportPicture() { m_pictures->OnExportPicture(); }
void MainWindow::OnExportAnimation() { m_pictures->OnExportAnimation(); }

void MainWindow::RebuildRecentFiles() {
    // Rebuilt from scratch on every call: the old entries, or the old placeholder, are taken off
    // the menu and deleted before the new ones are made.
    for (QAction* action : m_recentActions) {
        m_fileMenu->removeAction(action);
        delete action;
    }
    m_recentActions.clear();
    // The current folder is encoded the same way as the stored entries, and DisplayName is given
    // it with each entry to make the text shown.
    const std::string currentDir = QFile::encodeName(QDir::currentPath()).toStdString();
    const auto& entries = m_recentFiles.Entries();
    const CommandRow& row = RowOf(CommandRecentFile);
    // An empty list still leaves one disabled entry with the row's label. It is kept in
    // m_recentActions, so the next rebuild removes it as well.
    if (entries.empty()) {
        auto* placeholder = new QAction(QString::fromUtf8(row.label), this);
        placeholder->setEnabled(false);
        // Inserting before m_recentSeparator keeps every entry above that separator, in list
        // order.
        m_fileMenu->insertAction(m_recentSeparator, placeholder);
        m_recentActions.push_back(placeholder);
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QString name = QFile::decodeName(
            QByteArray::fromStdString(RecentFileList::DisplayName(entries[i], currentDir)));
        // A literal "&" in a path is doubled so that it shows as itself and is not taken as a
        // mnemonic marker.
        name.replace("&", "&&");
        // The entry's number is its mnemonic: the first entry reads "&1 fire.vxl", so Alt+F, 1
        // opens it.
        auto* action = new QAction(QString("&%1 %2").arg(i + 1).arg(name), this);
        action->setStatusTip(QString::fromUtf8(row.prompt));
        // Object names follow the row's: "recentFiles1", "recentFiles2" and so on.
        action->setObjectName(QString("%1%2").arg(row.objectName).arg(i + 1));
        const int index = static_cast<int>(i);
        // The index is captured by value. Going through RunCommand applies the recent-file row's
        // rules: a greyed-out row does nothing, and endsEdit ends the panel's edit first.
        connect(action, &QAction::triggered, m_commands, [this, index] {
            RunCommand(CommandRecentFile, [this, index] { m_commands->OnOpenRecentFile(index); });
        });
        m_fileMenu->insertAction(m_recentSeparator, action);
        m_recentActions.push_back(action);
    }
}

void MainWindow::OnNewFromTemplate() {
    // The gallery is made once and reused. Preferences and Save as Template set the pointer back
    // to null, which makes the next call here build it anew.
    if (m_gallery == nullptr) {
        m_gallery = new TemplateGallery(this, m_templateFolder, Settings::GameFoldersToSearch(),
                                        m_userTemplateFolder);
        connect(m_gallery, &TemplateGallery::TemplateChosen, this, [this](const QString& path) {
            // Capturing path by reference is sound, because RunCommand calls the command before it
            // returns, while the signal's argument is still alive.
            RunCommand(CommandFileNewFromTemplate, [this, &path] {
                // If the template does not open, the views are left alone.
                if (!m_commands->OpenTemplate(path)) return;
                // The first ready effect shows as the gallery drew it: in
                // the Game View, its settings in the panel beside it.
                if (Settings::TemplateViewShown()) return;
                Settings::SetTemplateViewShown(true);
                // trigger() toggles the view and runs its own handlers, so it is called only when
                // the Game View is off; calling it when on would turn it off.
                if (!Action(CommandViewGameView)->isChecked())
                    Action(CommandViewGameView)->trigger();
                // The panel's action toggles as well, so it is triggered only while the panel is
                // hidden.
                if (m_panel->isHidden()) Action(CommandViewEffectPanel)->trigger();
            });
        });
    }
    // Showing, raising and activating brings an already open gallery to the front as well.
    m_gallery->show();
    m_gallery->raise();
    m_gallery->activateWindow();
}

void MainWindow::OpenTemplatesAfterFirstFrame() {
    // Qt::SingleShotConnection drops the connection after its first emission, so only the first
    // swapped frame opens the gallery.
    connect(
        m_view, &QOpenGLWindow::frameSwapped, this,
        [this] {
            // The zero timer runs the opening after the frame's signal has been handled, not
            // inside it.
            QTimer::singleShot(0, this, [this] {
                // Through RunCommand, so a greyed-out template command does not open the gallery
                // here either.
                RunCommand(CommandFileNewFromTemplate, [this] { OnNewFromTemplate(); });
            });
        },
        Qt::SingleShotConnection);
}

void MainWindow::OnSaveAsTemplate() {
    // The name, offered as the effect's own.
    QDialog ask(this);
    ask.setObjectName("saveTemplateDialog");
    ask.setWindowTitle("Save as Template");
    auto* label = new QLabel(
        "The template's name in the gallery (File > New from Template...), beside the ready "
        "effects:",
        &ask);
    label->setWordWrap(true);
    // The name offered is the first layer's effectName, whichever layer is current. The widgets
    // have the dialog as parent and are destroyed with it.
    auto* edit = new QLineEdit(QString::fromStdString(m_doc.Params(0).effectName), &ask);
    edit->setObjectName("templateNameEdit");
    edit->setMaxLength(kMaxTemplateName);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    auto* layout = new QVBoxLayout(&ask);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (UiServices::Instance().RunDialog(ask) != QDialog::Accepted) return;
    // simplified() trims both ends and folds inner runs of white space: "  my   fire " becomes "my
    // fire".
    const QString name = edit->text().simplified();
    // The name becomes the file's name inside m_userTemplateFolder, so a slash or backslash would
    // make it a path. A leading dot also refuses names such as "..".
    if (name.isEmpty() || name.startsWith('.') || name.contains('/') || name.contains('\\')) {
        UiServices::Instance().Message(
            this, "A template's name cannot be empty, begin with a dot or hold a slash.",
            UiServices::Icon::Warning);
        return;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_userTemplateFolder)) {
        UiServices::Instance().Message(
            this, QString("The folder %1 could not be made.").arg(m_userTemplateFolder),
            UiServices::Icon::Warning);
        return;
    }
    // Example: the name "my fire" gives "<user template folder>/my fire.vxl".
    const QString path = m_userTemplateFolder + "/" + name + ".vxl";
    // Only Yes replaces an existing template; No and Cancel both keep it and stop.
    if (QFileInfo::exists(path) &&
        UiServices::Instance().AskYesNoCancel(
            this, QString("You have a template named \"%1\". Replace it?").arg(name)) !=
            UiServices::Answer::Yes)
        return;
    const std::string bytes = vexlume::EffectFileBytes(m_doc.GetEffect());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves any old template as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        UiServices::Instance().Message(
            this, QString("%1 could not be written: %2").arg(path, file.errorString()),
            UiServices::Icon::Warning);
        return;
    }
    // The gallery reads the templates anew when it next opens.
    if (m_gallery != nullptr) {
        // The gallery is dropped whether it is shown or not, so the saved template is listed the
        // next time it opens.
        m_gallery->deleteLater();
        m_gallery = nullptr;
    }
    ShowStatus(QString("Saved as your template \"%1\": File > New from Template... shows it "
                       "beside the ready effects.")
                   .arg(name));
}
