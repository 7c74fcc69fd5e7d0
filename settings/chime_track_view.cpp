/*
 * Fills a ChimeTrack from its stored sound and the current palette on each paint, and leaves the
 * progress unset, so no playhead appears.
 */
#include "settings/chime_track_view.h"

#include <QPainter>

namespace quillet {

ChimeTrackView::ChimeTrackView(std::optional<ChimeSound> sound, ChimeTrack::Size size, QWidget* parent)
    : QWidget(parent)
    , sound_(std::move(sound))
    , size_(size)
{
}

void ChimeTrackView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ChimeTrack track;
    track.sound = sound_ ? &*sound_ : nullptr;
    track.size = size_;
    // Read at paint time, so a changed palette shows with the next repaint.
    track.dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    track.primary = palette().color(QPalette::WindowText);
    track.paint(painter, QRectF(rect()));
}

} // namespace quillet
