#pragma once

#include <QString>
#include <functional>

#include "desktop/animation/animation_dlg.h"

class EffectDocument;
class PreviewFrame;
class QWidget;
struct PreviewSettings;

// File > Export > Picture and Animation: the preview as the window shows
// it (its size, camera, view, textures and clock time) drawn into a PNG
// picture, or its motion into an animated WebP or numbered PNG pictures,
// with progress and Cancel. The same pixels as -render gives for the same
// time, camera and size.
class PictureCommands {
public:
    PictureCommands(const EffectDocument& doc, PreviewFrame& view, QWidget* window)
        : m_doc(doc), m_view(view), m_window(window) {}

    void OnExportPicture();
    void OnExportAnimation();

    // The window's settings for a picture.
    PreviewSettings CurrentSettings() const;

    // Runs the animation dialog in place of its own modal loop, for a test;
    // returns whether it was accepted, with the choice filled in.
    void SetDialogRunner(std::function<bool(AnimationDlg&)> runner) {
        m_dialogRunner = std::move(runner);
    }
    void SetStatusReporter(std::function<void(const QString&)> report) {
        m_statusReporter = std::move(report);
    }
    void SetProgressDelay(int milliseconds) { m_progressDelay = milliseconds; }

private:
    const EffectDocument& m_doc;
    PreviewFrame& m_view;
    QWidget* m_window;
    std::function<bool(AnimationDlg&)> m_dialogRunner;
    std::function<void(const QString&)> m_statusReporter;
    int m_progressDelay = 500;
};

// A name for numbered frames from one the user typed: kept when it holds a
// number pattern (%d, %04d), or else "%04d" goes before its extension.
QString FramePattern(const QString& chosen);
