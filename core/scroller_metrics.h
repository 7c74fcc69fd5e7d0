// The geometry of an always-visible scroller drawn beside a scrolling list:
// whether it shows, where its thumb sits, where a drag takes the content,
// and how strongly track and thumb are drawn. Lengths in pixels.
#pragma once

namespace quillet {

struct ScrollerMetrics {
    static constexpr double kStripWidth = 14;
    static constexpr double kTrackWidth = 6;
    static constexpr double kMinimumThumb = 32;
    // Content this much taller than the view still counts as fitting.
    static constexpr double kTolerance = 1;

    double offset = 0;   // how far the content is scrolled from its top
    double content = 0;  // the content's height
    double viewport = 0; // the visible height
    bool operator==(const ScrollerMetrics&) const = default;

    bool overflows() const { return content > viewport + kTolerance; }
    double scrollable() const;
    // On a track `track` pixels tall.
    double thumbHeight(double track) const;
    double thumbTop(double track) const;

    // Where the thumb's top stands at the start of a drag that began at y:
    // the thumb's own top when y is on it, else centred on y within the track.
    double dragStart(double y, double track) const;
    // The content offset for a drag from `start` moved by `translation`.
    double dragOffset(double start, double translation, double track) const;

    enum class Pointer { idle, hovering, dragging };
    static double trackOpacity(bool increasedContrast);
    static double thumbOpacity(Pointer pointer, bool increasedContrast);
};

} // namespace quillet
