#pragma once

#include <QDialog>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/texturebrowser/thumbnail_queue.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

// Edit > Choose Texture...: every image the game would find in the game
// folders, one entry per path as the engine resolves it (the copy that
// wins), as thumbnails with their names; the size and where each comes from
// (the loose file, or which archive) below. A filter box (any part of the
// path, any letter case) and the top folders narrow it. The list is made
// and the thumbnails decoded off the window's thread, appearing as they
// come: those in sight first, wherever the list is scrolled or filtered to.
// OK or a double-click chooses.
class TextureBrowser : public QDialog {
    Q_OBJECT
public:
    // Where the reading may be held (tests stand in a slow disk or watch
    // the order of the thumbnails with them): `beforeListing` runs on the
    // listing thread before the game folders are read; `beforeThumbnail`
    // on the thread that picks the thumbnails, before each is made, with
    // its entry's place in the list.
    struct Waits {
        std::function<void()> beforeListing;
        std::function<void(int)> beforeThumbnail;
    };

    TextureBrowser(QWidget* parent, std::vector<std::string> gameFolders, const QString& current,
                   Waits waits = {});
    ~TextureBrowser() override;

    // The path chosen (after OK).
    QString Chosen() const { return m_chosen; }
    // The chosen texture's name as the game's files hold it, byte for byte
    // (a Latin-1 name stays Latin-1).
    const std::string& ChosenPath() const { return m_chosenPath; }

    // Whether the list is complete and every thumbnail is in.
    bool Listed() const { return m_listed; }
    bool ThumbnailsDone() const { return m_thumbnailsDone; }
    int Count() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // No game folder: the user asks for the Preferences.
    void OpenPreferences();

private:
    struct Entry {
        QString name;
        QString where;
        std::string path;  // the name as the game's files hold it
        int w = 0;
        int h = 0;
    };
    void StartListing();
    void OnListed(std::shared_ptr<std::vector<Entry>> entries, const QString& problem);
    void OnThumbnails(const std::vector<std::pair<int, QImage>>& batch,
                      const std::vector<std::pair<int, QSize>>& sizes, bool last);
    void ApplyFilter();
    void ShowDetail();
    // Tells the decoding thread which entries are in sight, now or once the
    // view has settled.
    void TellShown();
    void TellShownSoon();

    std::vector<std::string> m_folders;
    Waits m_waits;
    QString m_current;
    std::string m_chosenPath;
    QString m_chosen;
    QLineEdit* m_filter = nullptr;
    QComboBox* m_folder = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_preferences = nullptr;
    QPushButton* m_ok = nullptr;
    std::vector<Entry> m_entries;
    std::vector<QListWidgetItem*> m_items;
    bool m_listed = false;
    bool m_thumbnailsDone = false;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<ThumbnailQueue> m_queue = std::make_shared<ThumbnailQueue>();
    QTimer* m_shownTimer = nullptr;
    QThreadPool m_pool;
};
