/*
 * Maps a scroll position to a thumb on the track and back: thumbTop spreads the offset over the
 * free track, the part the thumb leaves uncovered, and dragOffset reverses that. dragStart's
 * result is the start that dragOffset expects.
 */
#include "core/scroller_metrics.h"

#include <algorithm>

namespace quillet {

double ScrollerMetrics::scrollable() const { return std::max(content - viewport, 0.0); }

double ScrollerMetrics::thumbHeight(double track) const
{
    if (content <= 0)
        return track;
    // The track limit is applied last, so it beats the minimum. With a viewport of 250 and a track
    // of 200, content of 1000 gives 50 and content of 10000 gives 5, raised to 32; a track of 20
    // gives 20.
    return std::min(std::max(track * viewport / content, kMinimumThumb), track);
}

double ScrollerMetrics::thumbTop(double track) const
{
    const double distance = scrollable();
    if (distance <= 0)
        return 0;
    return (track - thumbHeight(track)) * std::clamp(offset / distance, 0.0, 1.0);
}

double ScrollerMetrics::dragStart(double y, double track) const
{
    const double top = thumbTop(track);
    const double height = thumbHeight(track);
    if (y >= top && y <= top + height)
        return top;
    return std::min(std::max(y - height * 0.5, 0.0), track - height);
}

double ScrollerMetrics::dragOffset(double start, double translation, double track) const
{
    const double free = track - thumbHeight(track);
    if (free <= 0)
        return 0;
    return scrollable() * std::clamp((start + translation) / free, 0.0, 1.0);
}

double ScrollerMetrics::trackOpacity(bool increasedContrast) { return increasedContrast ? 0.2 : 0.07; }

double ScrollerMetrics::thumbOpacity(Pointer pointer, bool increasedContrast)
{
    switch (pointer) {
    case Pointer::dragging: return increasedContrast ? 0.8 : 0.55;
    case Pointer::hovering: return increasedContrast ? 0.7 : 0.42;
    case Pointer::idle: break;
    }
    return increasedContrast ? 0.6 : 0.3;
}

} // namespace quillet
