/*
 * Turns the player's current sound into a playhead position and paints it. follow() runs at
 * construction and on each playingChanged, and sets startedAt_ only when the playing id is this
 * track's. progress() derives the fraction from that start, and resubscribe() asks for ticks only
 * while the track is visible and has a fraction. The end is noticed while painting, which then
 * clears startedAt_ and drops the ticker.
 */
#include "settings/live_chime_track.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "previews/preview_ticker.h"
#include "signals/chime.h"

namespace quillet {

LiveChimeTrack::LiveChimeTrack(
    Chime& chime, FocusClockPtr clock, ChimeSound sound, ChimeTrack::Size size, QWidget* parent)
    : QWidget(parent)
    , chime_(chime)
    , clock_(std::move(clock))
    , sound_(std::move(sound))
    , size_(size)
{
    connect(&chime_, &Chime::playingChanged, this, &LiveChimeTrack::follow);
    follow();
}

std::optional<double> LiveChimeTrack::progress(double elapsed, double duration)
{
    // Written as a negation so that NaN counts as no length too. With 1.5 of 6 seconds played the
    // result is 0.25.
    if (!(duration > 0))
        return 1.0;
    const double e = std::isfinite(elapsed) ? std::max(elapsed, 0.0) : 0;
    if (e >= duration)
        return std::nullopt;
    return e / duration;
}

std::optional<double> LiveChimeTrack::progress() const
{
    if (!startedAt_)
        return std::nullopt;
    const Duration now = clock_->now();
    const double elapsed = now > *startedAt_ ? (now - *startedAt_).toSeconds() : 0;
    return progress(elapsed, duration_);
}

void LiveChimeTrack::follow()
{
    const auto& playing = chime_.playing();
    if (!playing || playing->id != sound_.id) {
        startedAt_.reset();
    } else {
        // The wall clock is read once, for a play already under way when
        // this track appeared; from then on only the monotonic clock counts.
        const double before = std::clamp(clock_->date().secondsSince(playing->startedAt), 0.0,
            std::max(playing->duration, 0.0));
        // A sound begun 1.5 seconds ago gets a start 1.5 seconds back on the monotonic clock. The
        // clamp turns a start in the future into 0; its upper bound is kept from going below 0, as
        // std::clamp requires.
        startedAt_ = clock_->now() - Duration::fromSeconds(before);
        duration_ = playing->duration;
    }
    resubscribe();
    update();
}

void LiveChimeTrack::resubscribe()
{
    PreviewTicker* ticker = PreviewTicker::of(this);
    if (!ticker)
        return;
    if (isVisible() && progress())
        ticker->subscribe(this, PreviewTicker::Rate::fifteen);
    else
        ticker->unsubscribe(this);
}

void LiveChimeTrack::setIncreasedContrast(bool on)
{
    increasedContrast_ = on;
    update();
}

void LiveChimeTrack::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    resubscribe();
}

void LiveChimeTrack::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (PreviewTicker* ticker = PreviewTicker::of(this))
        ticker->unsubscribe(this);
}

void LiveChimeTrack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ChimeTrack track;
    track.sound = &sound_;
    track.size = size_;
    track.progress = progress();
    track.increasedContrast = increasedContrast_;
    track.dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    track.primary = palette().color(QPalette::WindowText);
    track.paint(painter, QRectF(rect()));
    // Past the end: let the ticker go.
    if (!track.progress && startedAt_) {
        // Clearing the start makes this happen once per play; otherwise each later paint would
        // come here again.
        startedAt_.reset();
        resubscribe();
    }
}

} // namespace quillet
