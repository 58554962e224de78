#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/document/effect_change.h"
#include "core/gamecheck/game_check.h"

class OrbitCamera;
class EffectDocument;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// View > Game Check: what the game will make of the effect (its shaders
// against the map's and the engine's limits, the fill of its sprites seen
// from the preview's camera, the texture and the blend, the names), each
// finding an error, a warning or a note. A window beside the editor, not
// modal; it checks again whenever the effect changes and when the preview's
// camera has moved.
class GameCheckWindow : public QDialog {
    Q_OBJECT
public:
    using FoldersSource = std::function<std::vector<std::string>()>;
    GameCheckWindow(EffectDocument& doc, const OrbitCamera& camera, FoldersSource folders,
                    QWidget* parent);

    // Checks again (at once when shown; otherwise when next shown).
    void Refresh();
    // The texture is looked up again too (the game folder or the files
    // changed).
    void ForgetTexture();

    const std::vector<vexlume::Finding>& Findings() const { return m_findings; }

    // The "Use the Texture as Editor Image" button's work, for the layers
    // whose editor image the game lacks: one undo step.
    std::function<void(const std::vector<std::size_t>& layers)> onUseTextureAsEditorImage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CheckNow();
    bool CameraMoved() const;

    EffectDocument& m_doc;
    const OrbitCamera& m_camera;
    FoldersSource m_folders;
    QLabel* m_summary = nullptr;
    QListWidget* m_list = nullptr;
    QTimer* m_cameraWatch = nullptr;
    QPushButton* m_useTexture = nullptr;
    std::vector<vexlume::Finding> m_findings;
    // The textures' facts, by texture, for the folders they were found in.
    std::vector<std::string> m_textureFolders;
    std::map<std::string, vexlume::TextureFacts> m_textures;
    std::map<std::string, vexlume::TextureFacts> m_editorImages;
    vexlume::ChangeSubscription m_changes;
    float m_checkedCamera[7] = {};
    bool m_placed = false;
};
