#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Edit > Preferences: the game folder the Game View reads its textures
// from, the particle budget of one map that the Game Check warns above, and
// whether every effect that opens is framed in the preview.
// Left empty, the folder is the usual places of the game installed (the
// player's own folder, then the installed one). The dialog shows every
// folder searched and what it holds, and whether the effect's texture is
// found and where. OK refuses a folder that does not exist, and asks before
// taking one that holds no game data.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // The game folders searched for a folder entered (empty: the usual
    // places), first searched first.
    using FolderSearch = std::function<std::vector<std::string>(const QString& chosen)>;

    // `foldersToSearch` is the machine's (Settings::GameFoldersToSearch)
    // unless given: a test gives the games installed folders of its own.
    PreferencesDialog(QWidget* parent, const QString& gameFolder, const QString& texturePath,
                      FolderSearch foldersToSearch = {});

    // The folder as entered (trimmed); empty for the usual places.
    QString GameFolder() const;
    // The particles one map may spend, as set (starts at the stored one).
    int ParticleBudget() const;
    // "Frame each effect when it opens", as set (starts at the stored one).
    bool FrameOnOpen() const;

    void accept() override;

private:
    void Browse();
    void ShowTexture();

    QString m_texturePath;
    FolderSearch m_foldersToSearch;
    QLineEdit* m_folderEdit = nullptr;
    QPushButton* m_browseButton = nullptr;
    QLabel* m_folderInUse = nullptr;
    QLabel* m_textureStatus = nullptr;
    QSpinBox* m_budgetSpin = nullptr;
    QCheckBox* m_frameOnOpen = nullptr;
    // The game program Test in Game starts (empty: found by itself); kept
    // when OK takes it.
    QLineEdit* m_programEdit = nullptr;
};
