#include "desktop/app/preferences_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/platform/settings.h"
#include "desktop/platform/ui_services.h"
#include "desktop/preview/game_textures.h"

CPreferencesDlg::CPreferencesDlg(QWidget* parent, const QString& gameFolder,
                                 const QString& texturePath)
    : QDialog(parent), m_texturePath(texturePath) {
    setObjectName("preferencesDialog");
    setWindowTitle("Preferences");

    m_pFolderEdit = new QLineEdit(gameFolder, this);
    m_pFolderEdit->setObjectName("gameFolderEdit");
    m_pFolderEdit->setPlaceholderText("the first of the usual places that exists");
    m_pFolderEdit->setMinimumWidth(360);
    m_pBrowseButton = new QPushButton("&Browse...", this);
    m_pBrowseButton->setObjectName("browseButton");
    m_pBrowseButton->setAutoDefault(false);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_pFolderEdit, 1);
    folderRow->addWidget(m_pBrowseButton);

    auto* usual = new QLabel(
        "The folder the game reads its data from (baseq3 or baseoa). Left empty, the first of "
        "these that exists:\n" +
            Settings::UsualGameFolders().join('\n'),
        this);
    usual->setWordWrap(true);
    m_pFolderInUse = new QLabel(this);
    m_pFolderInUse->setObjectName("folderInUse");
    m_pFolderInUse->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pTextureStatus = new QLabel(this);
    m_pTextureStatus->setObjectName("textureStatus");
    m_pTextureStatus->setWordWrap(true);
    m_pTextureStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* form = new QFormLayout;
    auto* folderLabel = new QLabel("&Game folder:", this);
    folderLabel->setBuddy(m_pFolderEdit);
    form->addRow(folderLabel, folderRow);
    form->addRow(QString(), usual);
    form->addRow("In use:", m_pFolderInUse);
    form->addRow("Texture:", m_pTextureStatus);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pBrowseButton, &QPushButton::clicked, this, &CPreferencesDlg::Browse);
    connect(m_pFolderEdit, &QLineEdit::editingFinished, this, &CPreferencesDlg::ShowTexture);
    ShowTexture();
}

QString CPreferencesDlg::GameFolder() const { return m_pFolderEdit->text().trimmed(); }

void CPreferencesDlg::Browse() {
    QString start = GameFolder();
    if (start.isEmpty()) start = Settings::FirstUsualGameFolder();
    const QString folder =
        UiServices::Instance().GetExistingDirectory(this, "Choose the Game Folder", start);
    if (folder.isEmpty()) return;
    m_pFolderEdit->setText(folder);
    ShowTexture();
}

void CPreferencesDlg::ShowTexture() {
    QString folder = GameFolder();
    if (folder.isEmpty()) folder = Settings::FirstUsualGameFolder();
    m_pFolderInUse->setText(folder.isEmpty() ? "none: no usual place exists" : folder);
    const TextureLookup lookup = LookUpTexture(folder, m_texturePath);
    if (lookup.found)
        m_pTextureStatus->setText(lookup.name + " found: " + lookup.Where());
    else
        m_pTextureStatus->setText(m_texturePath + " not shown: " + lookup.problem);
}
