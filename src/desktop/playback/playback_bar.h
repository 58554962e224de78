#pragma once

#include "core/document/effect_change.h"

#include <QElapsedTimer>
#include <QToolBar>

class EffectDocument;
class PreviewFrame;
class QAction;
class QComboBox;
class QDoubleSpinBox;
class QSlider;

// The Playback toolbar: play and pause, back to 0, a frame back or forward,
// a time slider and an editable time in seconds, and the speed. The slider
// spans the effect's cycle (core/playback/playback_cycle.h) and shows the
// moment within the cycle the clock is in, wrapping to its start as the
// clock plays; the time field shows the same time within the cycle.
// Moving either goes to that moment of the current cycle and shows it at
// once; the clock's ticks move them along while it plays.
class PlaybackBar : public QToolBar {
    Q_OBJECT
public:
    // The actions are the main window's (its View menu holds them too).
    struct Actions {
        QAction* playPause;
        QAction* restart;
        QAction* stepBack;
        QAction* stepForward;
        QAction* slower;
        QAction* faster;
    };
    PlaybackBar(EffectDocument& doc, PreviewFrame& view, const Actions& actions, QWidget* parent);

    // The effect changed: the slider's span follows its longest life.
    void OnDocumentChanged();
    // The clock moved (a tick, a step): the slider and field follow.
    void ShowTime();
    // The same from the playing clock's tick: ten times a second is enough
    // for the eye, and spares the window a repaint of the bar on every frame.
    void ShowTimeWhilePlaying();
    // Play or Pause on its button, as the clock is.
    void ShowPlayState();

    QSlider* Slider() const { return m_slider; }
    QDoubleSpinBox* TimeField() const { return m_time; }
    QComboBox* SpeedBox() const { return m_speed; }
    // The slider's span in seconds: the effect's cycle.
    double Span() const { return m_span; }
    // Where the cycle the clock is in began, in seconds.
    double CycleStart() const;

private:
    QElapsedTimer m_lastShown;  // when a tick last showed the time
    void Seek(double seconds);
    void ShowSpeed();

    EffectDocument& m_doc;
    vexlume::ChangeSubscription m_changes;
    PreviewFrame& m_view;
    Actions m_actions;
    QSlider* m_slider = nullptr;
    QDoubleSpinBox* m_time = nullptr;
    QComboBox* m_speed = nullptr;
    double m_span = 1.0;
    bool m_showing = false;  // the bar itself sets its widgets: no seek
};
