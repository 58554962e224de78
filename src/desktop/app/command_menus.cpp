// The main window's menus, toolbar and keys, built from the command table
// the window is given.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "desktop/app/command_row.h"
#include "desktop/app/main_frame.h"
#include "desktop/panel/effect_panel.h"
#include "desktop/resources/toolbar_images.h"

QMenu* MainWindow::MenuOf(const CommandRow& row, std::map<QString, QMenu*>& menus) {
    const QString path = QString::fromUtf8(row.menu);
    if (auto it = menus.find(path); it != menus.end()) {
        if (row.separatorBefore) it->second->addSeparator();
        return it->second;
    }
    const int split = path.lastIndexOf('>');
    QMenu* menu = nullptr;
    if (split < 0) {
        menu = menuBar()->addMenu(path);
    } else {
        CommandRow parent = row;
        const QByteArray parentPath = path.left(split).toUtf8();
        parent.menu = parentPath.constData();
        QMenu* outer = MenuOf(parent, menus);
        menu = outer->addMenu(path.mid(split + 1));
    }
    menus[path] = menu;
    return menu;
}

void MainWindow::CreateMenus(std::span<const CommandRow> rows) {
    m_rows = rows;
    std::map<QString, QMenu*> menus;
    for (const CommandRow& row : m_rows) {
        QMenu* menu = MenuOf(row, menus);
        if (row.id == CommandRecentFile) {
            // The recent files go before the line that ends their place.
            m_fileMenu = menu;
            m_recentSeparator = menu->addSeparator();
            continue;
        }
        // The entry's text is its name alone: the toolkit shows the key
        // beside it from the action's own, and tells it to screen readers as
        // the entry's key binding, not as part of its name.
        auto* action = new QAction(QString::fromUtf8(row.label), this);
        action->setObjectName(row.objectName);
        action->setStatusTip(QString::fromUtf8(row.prompt));
        if (*row.tooltip != '\0') action->setToolTip(QString::fromUtf8(row.tooltip));
        QList<QKeySequence> keys;
        for (QKeyCombination key : {row.key, row.otherKey})
            if (key != QKeyCombination()) keys << QKeySequence(key);
        action->setShortcuts(keys);
        action->setCheckable(row.checkable);
        action->setChecked(row.checkedAtStart);
        const CommandId id = row.id;
        if (row.run != nullptr)
            connect(action, &QAction::triggered, this,
                    [this, id, run = row.run] { RunCommand(id, [this, run] { run(*this); }); });
        if (row.toggled != nullptr)
            connect(action, &QAction::toggled, this,
                    [this, toggled = row.toggled](bool on) { toggled(*this, on); });
        menu->addAction(action);
        m_actions[id] = action;
    }
    CreateEditCommands();
    CreateViewCommands();
}

void MainWindow::CreateToolBar() {
    // One fixed band along the top: it shows its grip but cannot float or
    // dock anywhere else.
    m_toolBar = new QToolBar("Toolbar", this);
    m_toolBar->setObjectName("toolbar");
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(false);
    m_toolBar->setAllowedAreas(Qt::TopToolBarArea);
    m_toolBar->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // The buttons' images are in the order of their rows.
    int image = 0;
    for (const CommandRow& row : m_rows) {
        if (row.toolbar == ToolbarPlace::None) continue;
        if (row.toolbar == ToolbarPlace::ButtonAfterGap) m_toolBar->addSeparator();
        QAction* action = Action(row.id);
        action->setIcon(ToolbarImage(image++));
        m_toolBar->addAction(action);
    }
    QAction* toolbarAction = Action(CommandViewToolbar);
    connect(m_toolBar, &QToolBar::visibilityChanged, toolbarAction,
            [toolbarAction](bool visible) { toolbarAction->setChecked(visible); });
}

// The edit and pane keys have no command behind them: they are taken and do
// nothing.
void MainWindow::CreateInertAccelerators() {
    const QKeySequence keys[] = {
        QKeySequence(Qt::CTRL | Qt::Key_X),       QKeySequence(Qt::CTRL | Qt::Key_C),
        QKeySequence(Qt::CTRL | Qt::Key_V),       QKeySequence(Qt::ALT | Qt::Key_Backspace),
        QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_Insert),
        QKeySequence(Qt::SHIFT | Qt::Key_Insert), QKeySequence(Qt::Key_F6),
        QKeySequence(Qt::SHIFT | Qt::Key_F6),
    };
    for (const QKeySequence& key : keys) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        addAction(action);
    }
}
