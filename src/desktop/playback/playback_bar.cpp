/*
 * Builds the playback toolbar over the preview's clock and keeps its slider, time field and speed
 * box in step with it in both directions. User moves on the slider or field call Seek, which
 * pauses the clock, moves it and redraws. ShowTime and ShowSpeed copy the clock back into the
 * widgets, with m_showing set meanwhile so the change signals they cause do not seek or change
 * speed again. The slider spans m_span, the effect's cycle length, which is recomputed on every
 * document change except FileState ones.
 */
#include "desktop/playback/playback_bar.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/document/particle_doc.h"
#include "core/playback/playback_clock.h"
#include "core/playback/playback_cycle.h"
#include "desktop/preview/particle_view_frame.h"
#include "desktop/resources/toolbar_images.h"

namespace {

// The slider moves in milliseconds.
constexpr int kSliderSteps = 1000;

// QString::number drops trailing zeros: 0.5 gives "0.5×" and 1 gives "1×".
QString SpeedText(float speed) {
    return QString::number(static_cast<double>(speed)) + QString::fromUtf8("\u00d7");
}

}  // namespace

PlaybackBar::PlaybackBar(EffectDocument& doc, PreviewFrame& view, const Actions& actions,
                         QWidget* parent)
    : QToolBar("Playback", parent), m_doc(doc), m_view(view), m_actions(actions) {
    setObjectName("playbackBar");
    setIconSize(QSize(16, 16));
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    setFloatable(false);
    // Keeps the bar out of the toolbar context menu, so it cannot be hidden from there.
    toggleViewAction()->setVisible(false);

    // Set before the window is laid out: its first frame shows the bar as
    // it stays.
    m_actions.restart->setIcon(PlaybackImage(MediaImage::Restart));
    m_actions.stepBack->setIcon(PlaybackImage(MediaImage::StepBack));
    m_actions.stepForward->setIcon(PlaybackImage(MediaImage::StepForward));
    addAction(actions.restart);
    addAction(actions.stepBack);
    addAction(actions.playPause);
    addAction(actions.stepForward);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName("timeSlider");
    m_slider->setMinimumWidth(220);
    m_slider->setRange(0, kSliderSteps);
    m_slider->setToolTip(
        "The moment the preview shows within the effect's cycle (its longest particle life "
        "with that particle's spawn time); it wraps to the cycle's start as the clock plays");
    m_slider->setAccessibleName("Time");
    addWidget(m_slider);

    m_time = new QDoubleSpinBox(this);
    m_time->setObjectName("timeField");
    m_time->setDecimals(3);
    m_time->setRange(0.0, 1.0e6);
    m_time->setSingleStep(PlaybackClock::kFrameSeconds);
    m_time->setSuffix(" s");
    // The field emits valueChanged, and so seeks, only when editing ends, not at each digit typed.
    m_time->setKeyboardTracking(false);
    m_time->setToolTip(
        "The preview's time within the effect's cycle, in seconds; a time typed is taken from "
        "the start of the cycle the clock is in");
    m_time->setAccessibleName("Time in seconds");
    addWidget(m_time);

    auto* speedLabel = new QLabel(" Speed ", this);
    addWidget(speedLabel);
    m_speed = new QComboBox(this);
    m_speed->setObjectName("speedBox");
    for (float speed : PlaybackClock::kSpeeds)
        m_speed->addItem(SpeedText(speed), static_cast<double>(speed));
    m_speed->setToolTip("How fast the preview's clock runs against real time");
    speedLabel->setBuddy(m_speed);
    addWidget(m_speed);

    // Flips the clock's own state rather than a stored flag, so it stays right after a seek or
    // step has paused the clock.
    connect(actions.playPause, &QAction::triggered, this, [this] {
        m_view.SetPlaying(!m_view.Clock().Playing());
        ShowPlayState();
        ShowTime();
    });
    connect(actions.restart, &QAction::triggered, this, [this] { Seek(0.0); });
    // Pausing before the step keeps the frame stepped to on screen instead of letting the next
    // tick move on.
    connect(actions.stepBack, &QAction::triggered, this, [this] {
        m_view.SetPlaying(false);
        m_view.Clock().Step(-1);
        ShowPlayState();
        ShowTime();
        m_view.Redraw();
    });
    connect(actions.stepForward, &QAction::triggered, this, [this] {
        m_view.SetPlaying(false);
        m_view.Clock().Step(1);
        ShowPlayState();
        ShowTime();
        m_view.Redraw();
    });
    connect(actions.slower, &QAction::triggered, this, [this] {
        m_view.Clock().Slower();
        ShowSpeed();
    });
    connect(actions.faster, &QAction::triggered, this, [this] {
        m_view.Clock().Faster();
        ShowSpeed();
    });
    // Both go to a moment of the cycle the clock is in.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // The slider's right end is the cycle's last moment, not the next
        // cycle's start.
        if (!m_showing)
            Seek(CycleStart() + m_span * std::min(value, kSliderSteps - 1) / kSliderSteps);
    });
    // A typed time counts from the start of the cycle the clock is in, not from zero.
    connect(m_time, &QDoubleSpinBox::valueChanged, this, [this](double seconds) {
        if (!m_showing) Seek(CycleStart() + seconds);
    });
    connect(m_speed, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no current item; the speed is read from the item's data, not parsed
        // from its text.
        if (m_showing || index < 0) return;
        m_view.Clock().SetSpeed(static_cast<float>(m_speed->itemData(index).toDouble()));
    });
    ShowPlayState();
    ShowSpeed();
    OnDocumentChanged();
    // Every change except FileState recomputes the span and the shown time.
    m_changes = m_doc.Subscribe([this](const vexlume::EffectChange& change) {
        if (change.what != vexlume::EffectChange::FileState) OnDocumentChanged();
    });
}

void PlaybackBar::OnDocumentChanged() {
    m_span = vexlume::CycleLength(m_doc.GetEffect());
    ShowTime();
}

// Both seek handlers start from this. With a 2 s span, the slider at 1000 is capped to 999 and
// gives CycleStart() + 2 * 999 / 1000 = CycleStart() + 1.998.
double PlaybackBar::CycleStart() const {
    return vexlume::PlaceInCycle(m_view.Clock().Time(), m_span).start;
}

void PlaybackBar::ShowTimeWhilePlaying() {
    // The timer starts invalid, so the first call always shows. Later calls within 100 ms of the
    // last one shown are dropped, at most about ten updates a second.
    if (m_lastShown.isValid() && m_lastShown.elapsed() < 100) return;
    m_lastShown.start();
    ShowTime();
}

void PlaybackBar::ShowTime() {
    const double within = vexlume::PlaceInCycle(m_view.Clock().Time(), m_span).within;
    m_showing = true;
    // The clamp keeps the slider within 0..1000. For example, 0.75 s within a 2 s span gives 0.375
    // and the value 375.
    const double fraction = std::clamp(within / m_span, 0.0, 1.0);
    m_slider->setValue(static_cast<int>(std::lround(fraction * kSliderSteps)));
    // The field repaints itself on every value given, the same or not: it
    // is given one only when the text it shows changes.
    if (!m_time->hasFocus() && m_time->textFromValue(within) != m_time->cleanText())
        m_time->setValue(within);
    m_showing = false;
}

// Going to a moment holds the clock there; the frame shows it at once.
void PlaybackBar::Seek(double seconds) {
    // Pausing first keeps the next tick from carrying the clock past the moment sought.
    m_view.SetPlaying(false);
    m_view.Clock().Seek(static_cast<float>(seconds));
    ShowPlayState();
    ShowTime();
    m_view.Redraw();
}

void PlaybackBar::ShowPlayState() {
    const bool playing = m_view.Clock().Playing();
    m_actions.playPause->setIcon(PlaybackImage(playing ? MediaImage::Pause : MediaImage::Play));
    m_actions.playPause->setText(playing ? "&Pause" : "&Play");
    m_actions.playPause->setToolTip(playing ? "Pause" : "Play");
}

void PlaybackBar::ShowSpeed() {
    const float speed = m_view.Clock().Speed();
    m_showing = true;
    // The stored doubles are compared as floats, matching how they were stored from the float
    // speeds. A speed not in the list leaves the current item unchanged.
    for (int i = 0; i < m_speed->count(); ++i)
        if (static_cast<float>(m_speed->itemData(i).toDouble()) == speed)
            m_speed->setCurrentIndex(i);
    m_showing = false;
}
