#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Edit > Preferences: the game folder the Game View reads its textures
// from. Left empty, the first of the usual places that exists is used. The
// dialog shows whether the effect's texture is found there, and where.
class CPreferencesDlg : public QDialog {
    Q_OBJECT
public:
    CPreferencesDlg(QWidget* parent, const QString& gameFolder, const QString& texturePath);

    // The folder as entered (trimmed); empty for the usual places.
    QString GameFolder() const;

private:
    void Browse();
    void ShowTexture();

    QString m_texturePath;
    QLineEdit* m_pFolderEdit = nullptr;
    QPushButton* m_pBrowseButton = nullptr;
    QLabel* m_pFolderInUse = nullptr;
    QLabel* m_pTextureStatus = nullptr;
};
