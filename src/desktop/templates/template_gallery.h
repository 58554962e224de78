#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "core/preview/camera.h"

class EffectDocument;
class OffscreenPreview;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// File > New from Template...: the ready effects, each with an animated
// thumbnail that the Game View draws (frames drawn offscreen, a few at a
// time while the window answers, then shown in turn), its name and a line
// of what it is. Open (or a double-click) hands the chosen template's file
// on; the main window opens it as a new, untitled effect. It stays beside
// the main window without holding it: it opens at the start too, as a
// welcome, while its "Show at start" box is ticked.
class TemplateGallery : public QDialog {
    Q_OBJECT
public:
    // `folder` holds the templates' effect files; the thumbnails' textures
    // come from `gameFolders`.
    // The user's own templates, from `userFolder`, follow the ready ones;
    // they can be removed.
    TemplateGallery(QWidget* parent, const QString& folder, std::vector<std::string> gameFolders,
                    const QString& userFolder = QString());
    ~TemplateGallery() override;

    // The templates shown, in the table's order, and each one's file.
    int Count() const;
    QString PathAt(int row) const;
    // The thumbnail frames drawn so far of a template.
    int FramesDrawn(int row) const;
    const QList<QPixmap>& Frames(int row) const;

    // Every thumbnail's frames drawn now, not a few at a time.
    void DrawAllThumbnails();

    static constexpr int kThumbnailWidth = 160;
    static constexpr int kThumbnailHeight = 120;
    // Frames of a thumbnail's loop, and the clock time between them.
    static constexpr int kFrames = 20;
    static constexpr int kFrameMilliseconds = 100;

signals:
    // The template's effect file, to open as a new effect.
    void TemplateChosen(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Entry {
        QString path;
        bool own = false;                     // the user's, from File > Save as Template
        std::unique_ptr<EffectDocument> doc;  // null when the file could not be read
        OrbitCamera camera;                   // the start camera's angles, framed on it
        QList<QPixmap> frames;
    };
    void Choose();
    // The user's own template chosen goes, its file deleted, once asked.
    void RemoveChosen();
    // Adds an entry of the effect file, named and described so.
    void AddEntry(const QString& path, const QString& name, const QString& description, bool own);
    // One frame more of the next thumbnail that lacks one: the first frame
    // of every template first, then the rest of each loop.
    bool DrawNextFrame();
    void ShowFrames();

    QString m_folder;
    std::vector<std::string> m_gameFolders;
    std::vector<Entry> m_entries;
    QListWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    QCheckBox* m_showAtStart = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_remove = nullptr;
    std::unique_ptr<OffscreenPreview> m_preview;
    bool m_previewTried = false;
    QTimer* m_drawTimer = nullptr;
    QTimer* m_animationTimer = nullptr;
    int m_shownFrame = 0;
};
