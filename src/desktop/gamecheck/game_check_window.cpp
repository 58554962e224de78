/*
 * Runs the game check on the document's effect and shows its findings in a non-modal dialog: a
 * summary line above a list with one row per finding, and a button for the one fix offered here.
 * CheckNow does the work: it gathers texture facts for every layer (cached by name, and dropped
 * when the game folder list changes), calls CheckEffect, remembers the camera it checked with, and
 * rebuilds the list and summary. Checks are triggered in three ways. Document changes go through
 * Refresh, which checks only while the window is visible. Every show checks at once. A timer
 * started on show polls the camera and checks again whenever it has moved.
 */
#include "desktop/gamecheck/game_check_window.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/document/particle_doc.h"
#include "core/flipbook/flipbook.h"
#include "core/gamecheck/texture_facts.h"
#include "core/preview/camera.h"
#include "desktop/launch/check_command.h"

GameCheckWindow::GameCheckWindow(EffectDocument& doc, const OrbitCamera& camera,
                                 FoldersSource folders, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_camera(camera), m_folders(std::move(folders)) {
    setObjectName("gameCheckWindow");
    setWindowTitle("Game Check");
    setModal(false);
    m_summary = new QLabel(this);
    m_summary->setObjectName("checkSummary");
    m_summary->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName("findingsList");
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAlternatingRowColors(true);
    m_useTexture = new QPushButton("Use the Texture as Editor Image", this);
    m_useTexture->setObjectName("useTextureAsEditorImage");
    m_useTexture->setToolTip(
        "Name each layer's texture as its editor image where the game has not the one named: "
        "the map compiler and the map editor then find a picture for every particle");
    m_useTexture->hide();
    // Collects the layer index of every finding that offers the TextureAsEditorImage fix, in the
    // order of the findings. The callback is skipped when there is no such layer or no callback is
    // set, so a click on a stale button does nothing.
    connect(m_useTexture, &QPushButton::clicked, this, [this] {
        std::vector<std::size_t> layers;
        for (const vexlume::Finding& finding : m_findings)
            if (finding.fix == vexlume::Finding::Fix::TextureAsEditorImage)
                layers.push_back(finding.layer);
        if (!layers.empty() && onUseTextureAsEditorImage) onUseTextureAsEditorImage(layers);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_useTexture, 0, Qt::AlignRight);
    resize(460, 360);

    // The camera is only read through a reference and sends no signal, so it is polled every 400
    // ms. CameraMoved compares it with the values of the last check, so a still camera costs no
    // check.
    m_cameraWatch = new QTimer(this);
    m_cameraWatch->setInterval(400);
    connect(m_cameraWatch, &QTimer::timeout, this, [this] {
        if (CameraMoved()) CheckNow();
    });
    // The subscription lives as long as m_changes does. Changes of kind FileState do not check
    // again; any other change goes through Refresh, so a hidden window ignores it.
    m_changes = m_doc.Subscribe([this](const vexlume::EffectChange& change) {
        if (change.what != vexlume::EffectChange::FileState) Refresh();
    });
}

// Skipping hidden windows loses nothing, because showEvent always runs CheckNow.
void GameCheckWindow::Refresh() {
    if (isVisible()) CheckNow();
}

// Clearing both caches makes the next check look every texture and editor image up again in the
// folders.
void GameCheckWindow::ForgetTexture() {
    m_textures.clear();
    m_editorImages.clear();
    Refresh();
}

void GameCheckWindow::showEvent(QShowEvent* event) {
    // The first time, beside the main window where the screen has room for
    // it, so that the preview stays in sight.
    if (!m_placed && parentWidget() != nullptr) {
        // Set before the fit test, so placement is tried only on the first show, even when neither
        // side fits.
        m_placed = true;
        const QRect main = parentWidget()->window()->frameGeometry();
        const QScreen* screen = parentWidget()->window()->screen();
        // With no screen the room is an empty QRect, which contains nothing, so the window is not
        // moved.
        const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
        // Right of it, or else left of it; where neither has room, where
        // the window system puts it.
        const QPoint right(main.right() + 8, main.top());
        // Example: a main frame from x=100 to x=899 and a 460-wide dialog give right x=907
        // (right() is the last pixel) and left x=100-8-460=-368. The left spot fits only where the
        // screen's available area reaches that far.
        const QPoint left(main.left() - 8 - width(), main.top());
        if (room.contains(QRect(right, size())))
            move(right);
        else if (room.contains(QRect(left, size())))
            move(left);
    }
    QDialog::showEvent(event);
    // The timer keeps running from here on, and CheckNow below gives a fresh result on every show.
    m_cameraWatch->start();
    CheckNow();
}

// The seven values are compared exactly and in the same order as the snapshot in CheckNow. The
// snapshot starts as all zeros, so a camera at any other place counts as moved until the first
// check.
bool GameCheckWindow::CameraMoved() const {
    const float now[7] = {m_camera.yaw,       m_camera.pitch,     m_camera.fov,
                          m_camera.centre[0], m_camera.centre[1], m_camera.centre[2],
                          m_camera.distance};
    for (int k = 0; k < 7; ++k)
        if (now[k] != m_checkedCamera[k]) return true;
    return false;
}

void GameCheckWindow::CheckNow() {
    const std::vector<std::string> folders = m_folders();
    // Texture facts depend on which folders they were found in, so any difference in the list,
    // including its order, drops both caches.
    if (folders != m_textureFolders) {
        m_textures.clear();
        m_editorImages.clear();
        m_textureFolders = folders;
    }
    std::vector<vexlume::TextureFacts> textures;
    // One entry per layer, in layer order, so textures[i] belongs to layer i. Layers sharing a
    // first-frame name share a single lookup.
    for (std::size_t i = 0; i < m_doc.LayerCount(); ++i) {
        // A flipbook's frames are checked by its first.
        const std::string texture = vexlume::FirstFrame(m_doc.Params(i));
        auto it = m_textures.find(texture);
        if (it == m_textures.end())
            it = m_textures.emplace(texture, vexlume::TextureFactsOf(folders, texture)).first;
        textures.push_back(it->second);
    }
    std::vector<vexlume::TextureFacts> editorImages;
    for (std::size_t i = 0; i < m_doc.LayerCount(); ++i) {
        const std::string& image = m_doc.Params(i).editorImage;
        // A separate cache, because editor images are looked up with EditorImageFactsOf; the same
        // name can have different facts as a texture and as an editor image.
        auto it = m_editorImages.find(image);
        if (it == m_editorImages.end())
            it = m_editorImages.emplace(image, vexlume::EditorImageFactsOf(folders, image)).first;
        editorImages.push_back(it->second);
    }
    vexlume::CheckSettings settings = CheckSettingsFromPreferences();
    // The preferences' settings are used, except that the camera setting is replaced with
    // kWindowCameraWords for this window.
    settings.camera = vexlume::CheckSettings::kWindowCameraWords;
    m_findings =
        vexlume::CheckEffect(m_doc.GetEffect(), m_camera, textures, settings, editorImages);
    // The button shows only while at least one finding offers the TextureAsEditorImage fix.
    m_useTexture->setVisible(std::ranges::any_of(m_findings, [](const vexlume::Finding& f) {
        return f.fix == vexlume::Finding::Fix::TextureAsEditorImage;
    }));
    const float camera[7] = {m_camera.yaw,       m_camera.pitch,     m_camera.fov,
                             m_camera.centre[0], m_camera.centre[1], m_camera.centre[2],
                             m_camera.distance};
    // The snapshot is taken after the check, in the order CameraMoved reads it, so the timer fires
    // again only after a further move.
    std::copy(std::begin(camera), std::end(camera), m_checkedCamera);

    // Index 0 counts errors, 1 warnings and 2 notes; the icon and label default to those of a
    // note.
    int counts[3] = {};
    m_list->clear();
    QStyle* style = QApplication::style();
    for (const vexlume::Finding& finding : m_findings) {
        QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
        QString level = "Note";
        switch (finding.level) {
            case vexlume::Finding::Level::Error:
                icon = QStyle::SP_MessageBoxCritical;
                level = "Error";
                ++counts[0];
                break;
            case vexlume::Finding::Level::Warning:
                icon = QStyle::SP_MessageBoxWarning;
                level = "Warning";
                ++counts[1];
                break;
            case vexlume::Finding::Level::Note:
                ++counts[2];
                break;
        }
        auto* item = new QListWidgetItem(style->standardIcon(icon),
                                         QString::fromStdString(finding.text), m_list);
        item->setToolTip(level);
        // The level is also given as text (tooltip and accessible description), because the icon
        // alone does not say it.
        item->setData(Qt::AccessibleDescriptionRole, level);
    }
    auto plural = [](int n, const char* one, const char* many) {
        return QString::number(n) + " " + (n == 1 ? one : many);
    };
    if (m_findings.empty()) {
        m_summary->setText("Nothing to report: the game takes the effect as it is.");
    } else {
        // Example: counts {0, 2, 1} give "0 errors, 2 warnings, 1 note." The longer ending appears
        // only when there is at least one error.
        m_summary->setText(
            plural(counts[0], "error", "errors") + ", " + plural(counts[1], "warning", "warnings") +
            ", " + plural(counts[2], "note", "notes") +
            (counts[0] > 0 ? ": the map will not show the effect as designed." : "."));
    }
}
