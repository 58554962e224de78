/*
 * Shows the ready templates and the user's own as a non-modal dialog of animated thumbnails, and
 * emits TemplateChosen with the chosen file's path. The constructor opens each template into an
 * Entry (its document, a camera framed for the thumbnail, and the frames drawn so far) and adds a
 * matching list item, so list rows and entry indexes stay in step. RemoveChosen keeps them in step
 * by erasing both. While the dialog shows, a zero-interval timer draws one frame per tick through
 * an OffscreenPreview made on first need, and a second timer cycles the frame shown.
 * DrawAllThumbnails draws everything at once without the timers.
 */
#include "desktop/templates/template_gallery.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/document/particle_doc.h"
#include "core/preview/framing.h"
#include "core/templates/effect_templates.h"
#include "desktop/platform/ui_services.h"
#include "desktop/preview/offscreen_preview.h"
#include "desktop/settings/settings.h"

namespace {

// A thumbnail with the name and two lines of description below it.
constexpr int kGridWidth = TemplateGallery::kThumbnailWidth + 56;
constexpr int kGridHeight = TemplateGallery::kThumbnailHeight + 72;

// The clock time of a thumbnail's first frame: any time shows the effect
// flowing, as every template spreads its particles over their lives.
constexpr float kFirstFrameTime = 10.0f;

// A grey tile at thumbnail size. It stands in before any frame is drawn and, with text, shows why
// no frame can be.
QPixmap Placeholder(const QString& text) {
    QPixmap pixmap(TemplateGallery::kThumbnailWidth, TemplateGallery::kThumbnailHeight);
    pixmap.fill(QColor(102, 102, 102));
    if (!text.isEmpty()) {
        QPainter painter(&pixmap);
        painter.setPen(QColor(220, 220, 220));
        // The text is inset 6 pixels and word-wrapped, so a long message such as a preview problem
        // stays inside the tile.
        painter.drawText(pixmap.rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap,
                         text);
    }
    return pixmap;
}

}  // namespace

TemplateGallery::TemplateGallery(QWidget* parent, const QString& folder,
                                 std::vector<std::string> gameFolders, const QString& userFolder)
    : QDialog(parent), m_folder(folder), m_gameFolders(std::move(gameFolders)) {
    setObjectName("templateGallery");
    setWindowTitle("New from Template");
    // Beside the main window, which stays usable.
    setModal(false);

    auto* intro = new QLabel(
        "Start from a ready effect: it opens as a new, untitled effect to change and save. "
        "Every one is drawn with textures that both Quake III Arena and OpenArena hold.",
        this);
    intro->setWordWrap(true);

    m_list = new QListWidget(this);
    m_list->setObjectName("templateList");
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(kThumbnailWidth, kThumbnailHeight));
    // The name, then the line of description below the thumbnail.
    m_list->setGridSize(QSize(kGridWidth, kGridHeight));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setUniformItemSizes(true);
    m_list->setWordWrap(true);
    m_list->setSpacing(4);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    m_status = new QLabel(this);
    m_status->setObjectName("galleryStatus");
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->hide();

    m_showAtStart = new QCheckBox("&Show at start", this);
    m_showAtStart->setObjectName("showAtStart");
    // The box starts from the stored setting, and each toggle writes it back at once.
    m_showAtStart->setChecked(Settings::ShowTemplatesAtStart());
    m_showAtStart->setToolTip(
        "Open this gallery whenever the editor starts; it is always at File > New from "
        "Template...");
    connect(m_showAtStart, &QCheckBox::toggled, this,
            [](bool show) { Settings::SetShowTemplatesAtStart(show); });

    auto* buttons = new QDialogButtonBox(this);
    m_open = buttons->addButton("&Open", QDialogButtonBox::AcceptRole);
    m_open->setObjectName("openButton");
    m_open->setDefault(true);
    m_remove = buttons->addButton("&Remove", QDialogButtonBox::ActionRole);
    m_remove->setObjectName("removeButton");
    m_remove->setToolTip("Remove your own template: its file is deleted");
    m_remove->setEnabled(false);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("closeButton");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_showAtStart);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    layout->addLayout(bottom);
    // Three rows of three: the whole gallery at once.
    resize(3 * kGridWidth + 60, 3 * kGridHeight + 90);

    // Every template of the table whose file is there; one that cannot be
    // read is listed, greyed, with the reason.
    QStringList missing;
    for (const vexlume::EffectTemplate& t : vexlume::EffectTemplates()) {
        const QString path = m_folder + "/" + QString::fromStdString(t.file);
        // An absent file gets no row at all, unlike a file that exists but cannot be read.
        if (!QFileInfo::exists(path)) {
            missing << QString::fromStdString(t.file);
            continue;
        }
        AddEntry(path, QString::fromStdString(t.name), QString::fromStdString(t.description),
                 false);
    }
    // The user's own, by name.
    if (!userFolder.isEmpty()) {
        // Only *.vxl files directly in the folder are listed, sorted by name ignoring case. A
        // folder that does not exist gives an empty list.
        const QFileInfoList own =
            QDir(userFolder).entryInfoList({"*.vxl"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : own)
            AddEntry(file.absoluteFilePath(), file.completeBaseName(), "Your own template", true);
    }
    if (!missing.isEmpty()) {
        // m_entries also counts the user's own templates. So the incomplete-installation message
        // appears only when no entry at all was added; otherwise the message names the missing
        // files.
        m_status->setText((m_entries.empty()
                               ? QString("No ready effects were found in %1: the program's "
                                         "installation is incomplete.")
                               : QString("Missing from %1: %2."))
                              .arg(m_folder, missing.join(", ")));
        m_status->show();
    }
    // Selects the first enabled row, skipping unreadable ready templates, which are disabled. With
    // no enabled row, Open stays off.
    for (int row = 0; row < m_list->count(); ++row) {
        if ((m_list->item(row)->flags() & Qt::ItemIsEnabled) != 0) {
            m_list->setCurrentRow(row);
            break;
        }
    }
    m_open->setEnabled(m_list->currentItem() != nullptr);

    connect(m_open, &QPushButton::clicked, this, &TemplateGallery::Choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemActivated, this, [this] { Choose(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Open follows PathAt, which is empty for rows without a document. An unreadable own
        // template can therefore be selected and removed, but not opened.
        m_open->setEnabled(row >= 0 && !PathAt(row).isEmpty());
        m_remove->setEnabled(row >= 0 && row < Count() &&
                             m_entries[static_cast<std::size_t>(row)].own);
    });
    connect(m_remove, &QPushButton::clicked, this, &TemplateGallery::RemoveChosen);
    // Set here because setCurrentRow ran before the currentRowChanged handler was connected, so
    // that handler never saw the first selection.
    m_remove->setEnabled(m_list->currentRow() >= 0 &&
                         m_entries[static_cast<std::size_t>(m_list->currentRow())].own);

    // The frames are drawn a few at a time while the gallery shows, so that
    // it answers at once; the drawn ones play meanwhile.
    m_drawTimer = new QTimer(this);
    // A zero interval draws one frame per pass of the event loop, so the dialog answers input
    // between draws.
    m_drawTimer->setInterval(0);
    connect(m_drawTimer, &QTimer::timeout, this, [this] {
        // The timer stops itself once no frame is left to draw or the preview could not be made.
        if (!DrawNextFrame()) m_drawTimer->stop();
    });
    m_animationTimer = new QTimer(this);
    m_animationTimer->setInterval(kFrameMilliseconds);
    connect(m_animationTimer, &QTimer::timeout, this, [this] {
        // m_shownFrame wraps at kFrames. ShowFrames takes it modulo each entry's own count, so a
        // partly drawn thumbnail loops over the frames it has.
        m_shownFrame = (m_shownFrame + 1) % kFrames;
        ShowFrames();
    });
}

TemplateGallery::~TemplateGallery() = default;

void TemplateGallery::AddEntry(const QString& path, const QString& name, const QString& description,
                               bool own) {
    Entry entry;
    entry.path = path;
    entry.own = own;
    // Each entry owns its document. A failed open discards it and leaves entry.doc null, which
    // PathAt and DrawNextFrame use to skip the row.
    auto doc = std::make_unique<EffectDocument>();
    const FileDocument::Result opened =
        doc->OpenDocumentFile(QFile::encodeName(path).toStdString());
    // Building the item with m_list as parent appends it, so row order matches the order of
    // m_entries.
    auto* item = new QListWidgetItem(name + "\n" + description, m_list);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (opened.ok) {
        item->setIcon(QIcon(Placeholder(QString())));
        item->setToolTip(name + ": " + description);
        // The camera is framed once here from the effect; drawing later only sets it.
        vexlume::FrameCamera(entry.camera, kThumbnailWidth, kThumbnailHeight, doc->GetEffect());
        entry.doc = std::move(doc);
    } else {
        item->setIcon(QIcon(Placeholder("cannot be read")));
        item->setToolTip(QFile::decodeName(QByteArray::fromStdString(opened.message)));
        // The user's own stays choosable for Remove.
        if (!own) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    m_entries.push_back(std::move(entry));
}

void TemplateGallery::RemoveChosen() {
    const int row = m_list->currentRow();
    // Checks again so that a call with no row, or with a ready template selected, does nothing.
    if (row < 0 || row >= Count() || !m_entries[static_cast<std::size_t>(row)].own) return;
    const QString path = m_entries[static_cast<std::size_t>(row)].path;
    // The item text is the name, a newline, then the description; the first section is the name.
    const QString name = m_list->item(row)->text().section('\n', 0, 0);
    if (UiServices::Instance().AskYesNoCancel(
            this,
            QString("Remove your template \"%1\"? Its file %2 is deleted.").arg(name, path)) !=
        UiServices::Answer::Yes)
        return;
    // A file already gone counts as deleted, so its row is still removed.
    if (QFile::exists(path) && !QFile::remove(path)) {
        UiServices::Instance().Message(this, QString("%1 could not be deleted.").arg(path),
                                       UiServices::Icon::Warning);
        return;
    }
    // takeItem gives the item back to the caller, hence the delete. Erasing the entry at the same
    // index keeps rows and entries aligned.
    delete m_list->takeItem(row);
    m_entries.erase(m_entries.begin() + row);
    // Reassigns each row's icon from the entry now at that row.
    ShowFrames();
}

int TemplateGallery::Count() const { return static_cast<int>(m_entries.size()); }

QString TemplateGallery::PathAt(int row) const {
    // Empty for a row out of range, or for an entry whose file could not be opened.
    if (row < 0 || row >= Count() || !m_entries[static_cast<std::size_t>(row)].doc) return {};
    return m_entries[static_cast<std::size_t>(row)].path;
}

int TemplateGallery::FramesDrawn(int row) const { return static_cast<int>(Frames(row).size()); }

const QList<QPixmap>& TemplateGallery::Frames(int row) const {
    // at() throws std::out_of_range for a row outside the entries.
    return m_entries.at(static_cast<std::size_t>(row)).frames;
}

void TemplateGallery::Choose() {
    const QString path = PathAt(m_list->currentRow());
    if (path.isEmpty()) return;
    // accept() runs before the signal, so the dialog is already hidden, and its timers stopped,
    // when receivers open the template.
    accept();
    emit TemplateChosen(path);
}

bool TemplateGallery::DrawNextFrame() {
    // The preview is made on the first call only, when the first frame is needed. A failure is not
    // retried.
    if (!m_previewTried) {
        m_previewTried = true;
        PreviewSettings settings;
        settings.width = kThumbnailWidth;
        settings.height = kThumbnailHeight;
        settings.gameView = true;
        settings.gameFolders = m_gameFolders;
        m_preview = std::make_unique<OffscreenPreview>(settings);
        // On failure, every readable entry's tile shows the reason. The null m_preview then makes
        // this call and every later one return false.
        if (!m_preview->Ok()) {
            const QString problem = QString::fromStdString(m_preview->Problem());
            for (int row = 0; row < Count(); ++row)
                if (m_entries[static_cast<std::size_t>(row)].doc)
                    m_list->item(row)->setIcon(QIcon(Placeholder("No picture: " + problem)));
            m_preview.reset();
        }
    }
    if (!m_preview) return false;
    // The template with the fewest frames drawn goes next: every thumbnail
    // shows something early.
    Entry* next = nullptr;
    // Picks the entry with the fewest frames, the earliest on a tie. For example, with frame
    // counts 2, 1, 1 the second entry is drawn next.
    for (Entry& entry : m_entries)
        if (entry.doc && entry.frames.size() < kFrames &&
            (next == nullptr || entry.frames.size() < next->frames.size()))
            next = &entry;
    if (next == nullptr) return false;
    m_preview->SetCamera(next->camera);
    const float time =
        kFirstFrameTime + static_cast<float>(next->frames.size()) * kFrameMilliseconds / 1000.0f;
    const QImage image = m_preview->Render(*next->doc, time);
    next->frames.push_back(QPixmap::fromImage(image));
    // A thumbnail's first frame replaces its placeholder at once; later frames appear through the
    // animation timer.
    if (next->frames.size() == 1) ShowFrames();
    return true;
}

void TemplateGallery::DrawAllThumbnails() {
    // Loops until no entry needs frames or the preview fails, without returning to the event loop,
    // as the gallery picture program needs.
    while (DrawNextFrame()) {
    }
    ShowFrames();
}

void TemplateGallery::ShowFrames() {
    for (int row = 0; row < Count(); ++row) {
        const QList<QPixmap>& frames = m_entries[static_cast<std::size_t>(row)].frames;
        if (frames.isEmpty()) continue;
        // Each entry takes the shared counter modulo its own frame count. For example, a counter
        // of 7 with 3 frames drawn shows frame 1.
        m_list->item(row)->setIcon(QIcon(frames[m_shownFrame % frames.size()]));
    }
}

void TemplateGallery::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Drawing and animation run only while the dialog is visible. hideEvent stops both, and a
    // later show resumes drawing where it left off.
    m_drawTimer->start();
    m_animationTimer->start();
    m_list->setFocus();
}

void TemplateGallery::hideEvent(QHideEvent* event) {
    m_drawTimer->stop();
    m_animationTimer->stop();
    QDialog::hideEvent(event);
}
