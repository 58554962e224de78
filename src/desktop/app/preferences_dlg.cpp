/*
 * Builds and checks the Preferences dialog for the game folder, particle budget, framing on open
 * and game program. The folder-search function, either handed in or taken from the settings, turns
 * the typed folder into the folders to search. ShowTexture uses those folders to refill the
 * "Searched:" and "Texture:" labels when the dialog opens, when the folder edit finishes and after
 * Browse. accept refuses a missing folder or a non-program and asks about a folder without game
 * data. It then stores only the game program; the folder, budget and framing choice are left to
 * the getters.
 */
#include "desktop/app/preferences_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/gamefs/search_places.h"
#include "core/gamefs/texture_lookup.h"
#include "desktop/gameroom/test_in_game_command.h"
#include "desktop/platform/file_names.h"
#include "desktop/platform/ui_services.h"
#include "desktop/settings/settings.h"

PreferencesDialog::PreferencesDialog(QWidget* parent, const QString& gameFolder,
                                     const QString& texturePath, FolderSearch foldersToSearch)
    : QDialog(parent), m_texturePath(texturePath), m_foldersToSearch(std::move(foldersToSearch)) {
    // Without a search function handed in, the settings decide which folders a chosen folder, or
    // an empty one, stands for.
    if (!m_foldersToSearch)
        m_foldersToSearch = [](const QString& chosen) {
            return Settings::GameFoldersToSearch(chosen);
        };
    setObjectName("preferencesDialog");
    setWindowTitle("Preferences");

    m_folderEdit = new QLineEdit(gameFolder, this);
    m_folderEdit->setObjectName("gameFolderEdit");
    m_folderEdit->setPlaceholderText("the usual places of the game installed");
    m_folderEdit->setMinimumWidth(360);
    m_folderEdit->setToolTip(
        "A game's folder (baseq3, baseoa) or a mod's folder, whose base game is searched after "
        "it. Left empty, the player's own folder of the game installed is searched first, then "
        "the installed one, as the game does.");
    m_browseButton = new QPushButton("&Browse...", this);
    m_browseButton->setObjectName("browseButton");
    // Keeps Browse from taking the default role when it has the focus, so Enter in the dialog
    // still goes to OK rather than opening the folder chooser.
    m_browseButton->setAutoDefault(false);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folderEdit, 1);
    folderRow->addWidget(m_browseButton);

    QStringList usual;
    // Each known game gives one hint line: its title, its base folder under the home folder, then
    // the same base folder under its install folder.
    for (const vexlume::KnownGame& game : vexlume::KnownGames())
        usual << QString("%1: ~/%2/%3, then %4/%3")
                     .arg(game.title, game.homeFolder, game.baseName, game.installFolder);
    auto* hint = new QLabel(
        "The folder the game reads its data from (baseq3, baseoa or a mod's folder). Left "
        "empty, the usual places of the game installed:\n" +
            usual.join('\n'),
        this);
    hint->setWordWrap(true);
    m_folderInUse = new QLabel(this);
    m_folderInUse->setObjectName("folderInUse");
    m_folderInUse->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_textureStatus = new QLabel(this);
    m_textureStatus->setObjectName("textureStatus");
    m_textureStatus->setWordWrap(true);
    m_textureStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_budgetSpin = new QSpinBox(this);
    m_budgetSpin->setObjectName("particleBudgetSpin");
    // The lower bound of 1 means a budget of zero or less cannot be entered.
    m_budgetSpin->setRange(1, 1000000);
    m_budgetSpin->setGroupSeparatorShown(true);
    m_budgetSpin->setValue(Settings::ParticleBudget());
    m_budgetSpin->setSuffix(" particles");
    m_budgetSpin->setToolTip(
        "How many particles one map may spend on effects: every particle is a shader and a "
        "brush of its own. View > Game Check warns above it.");

    m_frameOnOpen = new QCheckBox("Frame each effect when it opens", this);
    m_frameOnOpen->setObjectName("frameOnOpen");
    m_frameOnOpen->setChecked(Settings::FrameOnOpen());
    m_frameOnOpen->setToolTip(
        "Move the preview's camera so that the whole effect fits the view whenever an effect "
        "or a template opens, as View > Frame Effect does. Off, the camera stays as it is.");

    m_programEdit = new QLineEdit(TestInGameCommand::ChosenProgram(), this);
    m_programEdit->setObjectName("gameProgramEdit");
    const std::string found = TestInGameCommand::FoundProgram();
    // The placeholder shows the program found without a choice, or says none was found; an empty
    // edit means that lookup is used.
    m_programEdit->setPlaceholderText(found.empty() ? QString("none found: ioquake3 or OpenArena")
                                                    : "found by itself: " + FromPath(found));
    m_programEdit->setToolTip(
        "The game program Game > Test in Game starts on the effect's room. Left empty, "
        "ioquake3 or OpenArena is looked for where they are installed.");

    auto* form = new QFormLayout;
    auto* folderLabel = new QLabel("&Game folder:", this);
    folderLabel->setBuddy(m_folderEdit);
    form->addRow(folderLabel, folderRow);
    form->addRow(QString(), hint);
    form->addRow("Searched:", m_folderInUse);
    form->addRow("Texture:", m_textureStatus);
    auto* budgetLabel = new QLabel("Particle &budget for one map:", this);
    budgetLabel->setBuddy(m_budgetSpin);
    form->addRow(budgetLabel, m_budgetSpin);
    form->addRow("Preview:", m_frameOnOpen);
    auto* programLabel = new QLabel("Game &program:", this);
    programLabel->setBuddy(m_programEdit);
    form->addRow(programLabel, m_programEdit);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browseButton, &QPushButton::clicked, this, &PreferencesDialog::Browse);
    // editingFinished fires on Enter or when the focus leaves the edit, not on each keystroke, so
    // the labels change only once the user is done typing.
    connect(m_folderEdit, &QLineEdit::editingFinished, this, &PreferencesDialog::ShowTexture);
    // Fills both labels before the dialog is first shown.
    ShowTexture();
}

QString PreferencesDialog::GameFolder() const { return m_folderEdit->text().trimmed(); }

int PreferencesDialog::ParticleBudget() const { return m_budgetSpin->value(); }

bool PreferencesDialog::FrameOnOpen() const { return m_frameOnOpen->isChecked(); }

void PreferencesDialog::Browse() {
    QString start = GameFolder();
    // With no folder typed, the chooser starts at the first folder searched by default; with no
    // such folder, the start is empty.
    if (start.isEmpty()) {
        const auto folders = m_foldersToSearch(QString());
        if (!folders.empty()) start = FromPath(folders.front());
    }
    const QString folder =
        UiServices::Instance().GetExistingDirectory(this, "Choose the Game Folder", start);
    // A cancelled chooser returns an empty name and leaves the edit as it was.
    if (folder.isEmpty()) return;
    m_folderEdit->setText(folder);
    // setText does not emit editingFinished, so the labels are refreshed here by hand.
    ShowTexture();
}

void PreferencesDialog::ShowTexture() {
    // The typed folder, or an empty one, is turned into the search list; each entry is shown with
    // what HoldsGameData reports it holds.
    const std::vector<std::string> folders = m_foldersToSearch(GameFolder());
    QStringList lines;
    for (const std::string& folder : folders) {
        std::string holds;
        vexlume::HoldsGameData(folder, &holds);
        lines << FromPath(folder) + " (" + QString::fromStdString(holds) + ")";
    }
    m_folderInUse->setText(lines.isEmpty() ? "none: no game folder exists" : lines.join('\n'));
    // The texture is looked up across the same folders listed above, so the two labels always
    // agree on where it was searched.
    const vexlume::TextureLookup lookup =
        vexlume::LookUpTexture(folders, m_texturePath.toStdString(), nullptr, true);
    if (lookup.found)
        m_textureStatus->setText(QString::fromStdString(lookup.name) +
                                 " found: " + QString::fromStdString(lookup.Where()));
    else
        m_textureStatus->setText(m_texturePath +
                                 " not shown: " + QString::fromStdString(lookup.problem));
}

// A folder that is not there is refused; one without any game data may be
// meant (a mod still empty), so the user may take it all the same.
void PreferencesDialog::accept() {
    const QString folder = GameFolder();
    // An empty folder means the usual places and needs no checks.
    if (!folder.isEmpty()) {
        // The path is encoded in the file system's encoding for the core lookup.
        const std::string path = QFile::encodeName(folder).toStdString();
        if (!QFileInfo(folder).isDir()) {
            UiServices::Instance().Message(this, "The game folder " + folder + " does not exist.",
                                           UiServices::Icon::Warning);
            m_folderEdit->setFocus();
            return;
        }
        if (!vexlume::HoldsGameData(path)) {
            const QString question =
                "The folder " + folder +
                " holds no game data: no .pk3 archive and no textures, gfx, scripts or sprites "
                "folder. The Game View will find no textures there.\n\nUse it all the same?";
            // Both No and Cancel keep the dialog open with the focus back on the folder, so
            // nothing is stored.
            if (UiServices::Instance().AskYesNoCancel(this, question) != UiServices::Answer::Yes) {
                m_folderEdit->setFocus();
                return;
            }
        }
    }
    QString program = m_programEdit->text().trimmed();
    // A folder passes for executable too; a name relative to the working
    // folder would start another program once the editor runs elsewhere.
    const QFileInfo programFile(program);
    // An empty program is allowed: it means the program is looked up on its own.
    if (!program.isEmpty() && (!programFile.isFile() || !programFile.isExecutable())) {
        UiServices::Instance().Message(this, "The game program " + program + " is not a program.",
                                       UiServices::Icon::Warning);
        m_programEdit->setFocus();
        return;
    }
    // The path is made absolute against the current working folder now, while that folder is the
    // one the user meant.
    if (!program.isEmpty()) program = programFile.absoluteFilePath();
    // The program is stored only here, after every check has passed; each earlier return leaves
    // the stored program untouched.
    TestInGameCommand::SetChosenProgram(program);
    QDialog::accept();
}
