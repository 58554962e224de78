#include "desktop/texturebrowser/texture_browser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "core/gamefs/game_files.h"
#include "core/gamefs/game_path.h"
#include "core/gamefs/texture_lookup.h"
#include "core/images/game_image.h"
#include "core/machine/vector_state.h"

namespace {

constexpr int kThumbnail = 64;

// An entry's text: the file's name, and below it its folder, so that two
// files of one name in different folders tell apart.
QString EntryText(const QString& path) {
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1) + "\n" + path.left(slash);
}
// No picture a map uses is larger; a bigger entry is left without thumbnail.
constexpr std::int64_t kMaxImageBytes = 64LL * 1024 * 1024;

bool IsImage(const std::string& key) { return !vexlume::ImageKind(key).empty(); }

// The picture scaled into a square, on a checkered ground where it is
// see-through, as map editors show textures.
QImage Thumbnail(const vexlume::RgbaImage& image) {
    const QImage source(image.pixels.data(), image.width, image.height, image.width * 4,
                        QImage::Format_RGBA8888);
    const QImage scaled =
        source.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage out(kThumbnail, kThumbnail, QImage::Format_RGB32);
    QPainter painter(&out);
    for (int y = 0; y < kThumbnail; y += 8)
        for (int x = 0; x < kThumbnail; x += 8)
            painter.fillRect(x, y, 8, 8,
                             ((x + y) / 8) % 2 == 0 ? QColor(90, 90, 90) : QColor(60, 60, 60));
    painter.drawImage((kThumbnail - scaled.width()) / 2, (kThumbnail - scaled.height()) / 2,
                      scaled);
    return out;
}

// A thumbnail to make, handed from the thread that picks them in their
// order to the threads that make them.
struct ThumbnailJob {
    int index = -1;
    bool shown = false;
};

// The picks waiting to be made: a few, so that what is in sight now still
// decides what comes next. Safe between threads.
class ThumbnailJobs {
public:
    explicit ThumbnailJobs(std::size_t room) : m_room(room) {}
    // Waits for room; false once closed.
    bool Push(ThumbnailJob job) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_closed || m_jobs.size() < m_room; });
        if (m_closed) return false;
        m_jobs.push_back(job);
        m_changed.notify_all();
        return true;
    }
    // Waits for a job; false once closed and empty.
    bool Pop(ThumbnailJob& job) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_closed || !m_jobs.empty(); });
        if (m_jobs.empty()) return false;
        job = m_jobs.front();
        m_jobs.pop_front();
        m_changed.notify_all();
        return true;
    }
    void Close() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ThumbnailJob> m_jobs;
    std::size_t m_room;
    bool m_closed = false;
};

// The thumbnails are made beside the editor's window, whose preview must
// keep its pace: their threads yield the processor to it.
void YieldToTheWindow() {
#if defined(__linux__)
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
#endif
}

// Made thumbnails on their way to the window, which `deliver` hands a batch
// (and whether it ends them all) on its thread.
using Deliver = std::function<void(std::vector<std::pair<int, QImage>> batch,
                                   std::vector<std::pair<int, QSize>> sizes, bool last)>;

// This thread picks the thumbnails in the queue's order (the gate, for
// tests, sees each pick); threads of their own, one for each core, read and
// make them, each through an archive of its own kept open for the next.
// They go to the window a batch at a time: every tenth of a second, at once
// when those in sight are all made, and with the last.
void MakeThumbnails(const vexlume::GameFiles& files,
                    const std::vector<vexlume::GameFiles::Listed>& listed, ThumbnailQueue& queue,
                    const std::atomic<bool>& stop, const std::function<void(int)>& gate,
                    const Deliver& deliver) {
    const int makers = std::max(1, QThread::idealThreadCount());
    ThumbnailJobs jobs(static_cast<std::size_t>(2 * makers));
    std::mutex outMutex;
    std::vector<std::pair<int, QImage>> batch;
    std::vector<std::pair<int, QSize>> sizes;
    std::size_t made = 0;
    int shownInHand = 0;  // picked in sight, not made yet
    QElapsedTimer since;
    since.start();
    QThreadPool makersPool;
    makersPool.setMaxThreadCount(makers);
    for (int m = 0; m < makers; ++m) {
        makersPool.start([&] {
            YieldToTheWindow();
            vexlume::GameFileReader reader(files);
            // The file's room, kept for the next.
            vexlume::Bytes bytes;
            ThumbnailJob job;
            while (jobs.Pop(job)) {
                if (stop.load()) continue;
                // The toolkit's image code runs between the decoders'.
                vexlume::ClearUpperVectorState();
                const vexlume::GameFiles::Listed& entry =
                    listed[static_cast<std::size_t>(job.index)];
                const std::string kind = vexlume::ImageKind(entry.name);
                std::string why;
                vexlume::RgbaImage image;
                QImage thumbnail;
                // A large JPEG picture is read at a fraction of its size,
                // still twice the thumbnail's at least: its own size is
                // its header's.
                const bool ok = reader.Read(entry.location, bytes, why, kMaxImageBytes) &&
                                vexlume::DecodeGameImage(kind, bytes, image, why, 2 * kThumbnail) ==
                                    vexlume::Decoded::Yes;
                QSize size(image.width, image.height);
                if (ok) {
                    thumbnail = Thumbnail(image);
                    int width = 0;
                    int height = 0;
                    if ((kind == "jpg" || kind == "jpeg") &&
                        vexlume::GameImageSize(kind, bytes, width, height))
                        size = QSize(width, height);
                }
                std::lock_guard<std::mutex> lock(outMutex);
                if (ok) {
                    batch.emplace_back(job.index, std::move(thumbnail));
                    sizes.emplace_back(job.index, size);
                }
                const bool last = ++made == listed.size();
                const bool inSightDone = job.shown && --shownInHand == 0 && !queue.ShownLeft();
                if (since.elapsed() > 100 || last || inSightDone) {
                    deliver(std::move(batch), std::move(sizes), last);
                    batch = {};
                    sizes = {};
                    since.restart();
                }
            }
        });
    }
    while (!stop.load()) {
        const ThumbnailQueue::Pick pick = queue.Next();
        if (pick.index < 0) break;
        if (gate) gate(pick.index);
        if (pick.shown) {
            std::lock_guard<std::mutex> lock(outMutex);
            ++shownInHand;
        }
        if (!jobs.Push({pick.index, pick.shown})) break;
    }
    jobs.Close();
    makersPool.waitForDone();
}

}  // namespace

TextureBrowser::TextureBrowser(QWidget* parent, std::vector<std::string> gameFolders,
                               const QString& current, Waits waits)
    : QDialog(parent),
      m_folders(std::move(gameFolders)),
      m_waits(std::move(waits)),
      m_current(current) {
    setObjectName("textureBrowser");
    setWindowTitle("Choose Texture");
    m_pool.setMaxThreadCount(1);

    m_filter = new QLineEdit(this);
    m_filter->setObjectName("filterEdit");
    m_filter->setPlaceholderText("Filter: any part of the path");
    m_filter->setClearButtonEnabled(true);
    m_folder = new QComboBox(this);
    m_folder->setObjectName("folderCombo");
    m_folder->addItem("All folders", QString());
    auto* top = new QHBoxLayout;
    auto* filterLabel = new QLabel("&Filter:", this);
    filterLabel->setBuddy(m_filter);
    top->addWidget(filterLabel);
    top->addWidget(m_filter, 1);
    top->addWidget(m_folder);

    m_list = new QListWidget(this);
    m_list->setObjectName("textureList");
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(kThumbnail, kThumbnail));
    // Two lines under each thumbnail: the file's name, then its folder.
    m_list->setGridSize(QSize(kThumbnail + 56, kThumbnail + 44));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setUniformItemSizes(true);
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideMiddle);

    m_detail = new QLabel(this);
    m_detail->setObjectName("detailLabel");
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detail->setWordWrap(true);
    m_status = new QLabel("Listing the game's images...", this);
    m_status->setObjectName("statusLabel");
    m_status->setWordWrap(true);
    m_preferences = new QPushButton("&Preferences...", this);
    m_preferences->setObjectName("preferencesButton");
    m_preferences->setAutoDefault(false);
    m_preferences->hide();
    auto* status = new QHBoxLayout;
    status->addWidget(m_status, 1);
    status->addWidget(m_preferences);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName("okButton");
    m_ok->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_detail);
    layout->addLayout(status);
    layout->addWidget(buttons);
    resize(760, 560);

    connect(buttons, &QDialogButtonBox::accepted, this, &TextureBrowser::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_filter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    connect(m_folder, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    connect(m_list, &QListWidget::currentItemChanged, this, [this] { ShowDetail(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    // What is in sight changes with the scroll bar, the layout (its range)
    // and the view's size.
    m_shownTimer = new QTimer(this);
    m_shownTimer->setSingleShot(true);
    m_shownTimer->setInterval(0);
    connect(m_shownTimer, &QTimer::timeout, this, [this] { TellShown(); });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { TellShownSoon(); });
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { TellShownSoon(); });
    m_list->viewport()->installEventFilter(this);
    connect(m_preferences, &QPushButton::clicked, this, [this] {
        reject();
        emit OpenPreferences();
    });
    StartListing();
}

TextureBrowser::~TextureBrowser() {
    m_stop->store(true);
    m_queue->Stop();
    m_pool.waitForDone();
}

bool TextureBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport() && event->type() == QEvent::Resize) TellShownSoon();
    return QDialog::eventFilter(watched, event);
}

int TextureBrowser::Count() const { return static_cast<int>(m_entries.size()); }

void TextureBrowser::StartListing() {
    if (m_folders.empty()) {
        m_status->setText(
            "No game folder is set, and none of the game's usual places exists: choose the "
            "folder the game reads its data from in Edit > Preferences.");
        m_preferences->show();
        m_listed = true;
        m_thumbnailsDone = true;
        return;
    }
    const std::vector<std::string> folders = m_folders;
    auto stop = m_stop;
    auto queue = m_queue;
    const Waits waits = m_waits;
    m_pool.start([this, folders, stop, queue, waits] {
        if (waits.beforeListing) waits.beforeListing();
        const vexlume::GameFiles files(folders);
        std::vector<std::string> problems;
        std::vector<vexlume::GameFiles::Listed> listed = files.List(&IsImage, &problems);
        std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
            return vexlume::GameNameKey(a.name) < vexlume::GameNameKey(b.name);
        });
        auto entries = std::make_shared<std::vector<Entry>>();
        entries->reserve(listed.size());
        for (const vexlume::GameFiles::Listed& l : listed)
            entries->push_back({QString::fromStdString(l.name),
                                QString::fromStdString(files.Describe(l.location)), l.name});
        QString problem;
        for (const std::string& p : problems)
            problem += (problem.isEmpty() ? "" : "; ") + QString::fromStdString(p);
        if (stop->load()) return;
        queue->Start(listed.size());
        QMetaObject::invokeMethod(
            this, [this, entries, problem] { OnListed(entries, problem); }, Qt::QueuedConnection);

        // The thumbnails in the queue's order, a batch at a time: every
        // tenth of a second, and at once when those in sight are all made.
        if (listed.empty()) {
            QMetaObject::invokeMethod(
                this, [this] { OnThumbnails({}, {}, true); }, Qt::QueuedConnection);
            return;
        }
        MakeThumbnails(files, listed, *queue, *stop, waits.beforeThumbnail,
                       [this](std::vector<std::pair<int, QImage>> batch,
                              std::vector<std::pair<int, QSize>> sizes, bool last) {
                           QMetaObject::invokeMethod(
                               this,
                               [this, batch = std::move(batch), sizes = std::move(sizes), last] {
                                   OnThumbnails(batch, sizes, last);
                               },
                               Qt::QueuedConnection);
                       });
    });
}

void TextureBrowser::OnListed(std::shared_ptr<std::vector<Entry>> entries, const QString& problem) {
    m_entries = std::move(*entries);
    m_listed = true;
    std::set<QString> tops;
    m_list->setUpdatesEnabled(false);
    m_items.reserve(m_entries.size());
    QPixmap blank(kThumbnail, kThumbnail);
    blank.fill(QColor(75, 75, 75));
    const QIcon waiting(blank);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        const int slash = e.name.indexOf('/');
        if (slash > 0) tops.insert(e.name.left(slash + 1).toLower());
        auto* item = new QListWidgetItem(waiting, EntryText(e.name), m_list);
        item->setToolTip(e.name);
        item->setData(Qt::UserRole, static_cast<int>(i));
        m_items.push_back(item);
        if (e.name.compare(m_current, Qt::CaseInsensitive) == 0) m_list->setCurrentItem(item);
    }
    m_list->setUpdatesEnabled(true);
    for (const QString& t : tops) m_folder->addItem(t, t);
    m_status->setText(QString("%1 images in %2%3")
                          .arg(m_entries.size())
                          .arg(QString::fromStdString(vexlume::FolderList(m_folders)))
                          .arg(problem.isEmpty() ? QString() : "; " + problem));
    if (m_list->currentItem() != nullptr) m_list->scrollToItem(m_list->currentItem());
    ApplyFilter();
    TellShown();
}

void TextureBrowser::OnThumbnails(const std::vector<std::pair<int, QImage>>& batch,
                                  const std::vector<std::pair<int, QSize>>& sizes, bool last) {
    for (const auto& [index, image] : batch)
        m_items[static_cast<std::size_t>(index)]->setIcon(QIcon(QPixmap::fromImage(image)));
    for (const auto& [index, size] : sizes) {
        m_entries[static_cast<std::size_t>(index)].w = size.width();
        m_entries[static_cast<std::size_t>(index)].h = size.height();
    }
    if (last) m_thumbnailsDone = true;
    ShowDetail();
}

void TextureBrowser::ApplyFilter() {
    const QString text = m_filter->text().trimmed();
    const QString top = m_folder->currentData().toString();
    m_list->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const QString& name = m_entries[i].name;
        const bool shown = (text.isEmpty() || name.contains(text, Qt::CaseInsensitive)) &&
                           (top.isEmpty() || name.startsWith(top, Qt::CaseInsensitive));
        m_items[i]->setHidden(!shown);
    }
    m_list->setUpdatesEnabled(true);
    QListWidgetItem* current = m_list->currentItem();
    if (current != nullptr && current->isHidden()) m_list->setCurrentItem(nullptr);
    ShowDetail();
    TellShownSoon();
}

void TextureBrowser::TellShownSoon() {
    if (m_listed) m_shownTimer->start();
}

void TextureBrowser::TellShown() {
    if (!m_listed) return;
    // The items are laid out in the list's order: past the first one below
    // the view, none is in sight.
    const QRect view = m_list->viewport()->rect();
    std::vector<int> shown;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->isHidden()) continue;
        const QRect where = m_list->visualItemRect(m_items[i]);
        if (where.top() > view.bottom()) break;
        if (where.intersects(view)) shown.push_back(static_cast<int>(i));
    }
    m_queue->Show(std::move(shown));
}

void TextureBrowser::ShowDetail() {
    QListWidgetItem* item = m_list->currentItem();
    m_ok->setEnabled(item != nullptr && !item->isHidden());
    if (item == nullptr || item->isHidden()) {
        m_detail->setText(QString());
        return;
    }
    const Entry& e = m_entries[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())];
    const QString size = e.w > 0 ? QString("%1 by %2 pixels, ").arg(e.w).arg(e.h) : QString();
    m_detail->setText(e.name + ": " + size + e.where);
}

void TextureBrowser::accept() {
    QListWidgetItem* item = m_list->currentItem();
    if (item == nullptr || item->isHidden()) return;
    const Entry& entry = m_entries[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())];
    m_chosen = entry.name;
    m_chosenPath = entry.path;
    QDialog::accept();
}
