/*
 * Builds the Quick Start and Keyboard Shortcuts dialogs and the mnemonic stripping they both use.
 * The Quick Start page is HTML put together at construction, with each command's key asked of
 * keyOf, so the keys shown are those the actions had then. The shortcuts table is filled once by
 * walking the menu bar through AddRows, which recurses into submenus. Both dialogs end with the
 * same Close button box.
 */
#include "desktop/help/help_windows.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "desktop/resources/command_ids.h"

// Example: "Save && &Quit\tCtrl+Q". Everything after the tab is cut, giving "Save && &Quit". The
// escaped "&&" is swapped for a marker, the remaining "&" marks are removed, and the marker goes
// back as "&", giving "Save & Quit".
QString PlainMenuText(const QString& text) {
    QString plain = text.section('\t', 0, 0);
    plain.replace("&&", QString(QChar(0x1)));
    plain.remove('&');
    plain.replace(QChar(0x1), "&");
    return plain;
}

namespace {

QDialogButtonBox* CloseButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    buttons->button(QDialogButtonBox::Close)->setObjectName("closeButton");
    // Close emits rejected, which closes the dialog through reject. The object name lets code find
    // the button.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The rows of one menu and its submenus: the path of each entry with keys.
void AddRows(QTableWidget& table, const QMenu& menu, const QString& path) {
    // Separators are skipped. A submenu gets no row of its own: its entries are added with the
    // path extended, as in "File > Export > Shader...". An entry with no shortcut is left out.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        const QString name = path + " > " + PlainMenuText(action->text());
        if (action->menu() != nullptr) {
            AddRows(table, *action->menu(), name);
            continue;
        }
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::NativeText);
        if (keys.isEmpty()) continue;
        // Rows are appended, so the table keeps the menus' order.
        const int row = table.rowCount();
        table.insertRow(row);
        table.setItem(row, 0, new QTableWidgetItem(name));
        table.setItem(row, 1, new QTableWidgetItem(keys.join(", ")));
    }
}

}  // namespace

QuickStartWindow::QuickStartWindow(QWidget* parent,
                                   const std::function<QString(CommandId commandId)>& keyOf)
    : QDialog(parent) {
    setObjectName("quickStart");
    setWindowTitle("Quick Start");
    // "Menu > Entry (key)", the key only where the entry has one.
    auto entry = [&keyOf](const QString& menuPath, CommandId id) {
        const QString key = keyOf(id);
        return "<b>" + menuPath.toHtmlEscaped() + "</b>" +
               (key.isEmpty() ? QString() : " (" + key.toHtmlEscaped() + ")");
    };
    const QString html =
        "<h3>From a new effect to a compiled map</h3><ol>"
        "<li><p><b>Start an effect.</b> " +
        entry("File > New from Template...", CommandFileNewFromTemplate) +
        " opens a ready effect to change; " + entry("File > New", CommandFileNew) +
        " starts from one plain emitter. " + entry("File > Save", CommandFileSave) +
        " keeps it as a .vxl file.</p></li>"
        "<li><p><b>See it as the game will.</b> In " +
        entry("Edit > Preferences...", CommandEditPreferences) +
        " name the game folder (baseq3 or baseoa) if the editor did not find it. " +
        entry("View > Game View", CommandViewGameView) + " draws each particle as the game does; " +
        entry("Edit > Choose Texture...", CommandEditChooseTexture) + " picks its picture; " +
        entry("View > Frame Effect", CommandViewFrameEffect) +
        " brings the whole effect into view. Drag in the preview to turn around it, the "
        "wheel moves nearer.</p></li>"
        "<li><p><b>Shape it.</b> " +
        entry("View > Effect Panel", CommandViewEffectPanel) +
        " holds every value: speed, life, spread, opacity, brightness, the emission area, "
        "the layers. A change shows at once; " +
        entry("Edit > Undo", CommandEditUndo) + " takes it back, " +
        entry("Play/Pause", CommandPlayPause) +
        " holds the clock.</p></li>"
        "<li><p><b>Check and export.</b> " +
        entry("View > Game Check...", CommandViewGameCheck) +
        " says what the game will make of the effect. " +
        entry("File > Export > Shader...", CommandExportShader) +
        " writes the shader script into the game folder's scripts folder (the map compiler "
        "reads the scripts that scripts/shaderlist.txt names); " +
        entry("File > Export > Prefab...", CommandExportPrefab) +
        " writes the particles' brushes for the level editor.</p></li>"
        "<li><p><b>Put it in the map and compile.</b> In the level editor (GtkRadiant, "
        "NetRadiant), import the prefab where the effect belongs, save the map, and compile "
        "it with q3map2 (-meta, -vis, -light); then start it in the game with "
        "<tt>\\devmap</tt> and the map's name.</p></li></ol>"
        "<p>Help &gt; Keyboard Shortcuts lists every key; Help &gt; Manual opens the user "
        "guide.</p>";
    m_text = new QTextBrowser(this);
    m_text->setObjectName("quickStartText");
    m_text->setHtml(html);
    // A clicked link is not followed, so the page stays shown.
    m_text->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(CloseButtons(this));
    resize(560, 520);
}

ShortcutsWindow::ShortcutsWindow(QWidget* parent, const QMenuBar& menus) : QDialog(parent) {
    setObjectName("keyboardShortcuts");
    setWindowTitle("Keyboard Shortcuts");
    // Starts with no rows; AddRows fills it. Menu bar actions without a menu are skipped below.
    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName("shortcutTable");
    m_table->setHorizontalHeaderLabels({"Command", "Keys"});
    m_table->verticalHeader()->hide();
    // Read-only, with whole rows selected.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (QAction* title : menus.actions())
        if (title->menu() != nullptr)
            AddRows(*m_table, *title->menu(), PlainMenuText(title->text()));
    // The command column takes the spare width, and the keys column fits its longest entry.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    auto* preview = new QLabel(
        "In the preview: drag with the left button to orbit, with the right button to zoom; "
        "the wheel moves nearer or farther, Ctrl and the wheel zoom; drag with the middle "
        "button (or Shift and the left) to pan; double-click to go back to the start view. "
        "After a click in the preview, the arrow keys orbit and + and - zoom.",
        this);
    preview->setObjectName("previewKeys");
    preview->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addWidget(preview);
    layout->addWidget(CloseButtons(this));
    resize(520, 560);
}
