// One focus-line look filling up around the sample island: over 6 s, full
// for 1 s, then again; still at 0.6 when it does not animate. The island
// is never enlarged: a narrow space draws it smaller, hanging from the top
// centre, over the timer pictures' backdrop. A painter object: its owner
// keeps it as view state, repaints it at 15 Hz on the window's ticker
// while it moves, and clips it to its own shape.
#pragma once

#include <QRectF>

#include "core/display_options.h"
#include "core/duration.h"
#include "core/outline_look.h"
#include "previews/notch_moment_picture.h"
#include "previews/preview_ticker.h"

class QPainter;

namespace quillet {

class LinePreviewPicture {
public:
    static constexpr PreviewTicker::Rate kRate = PreviewTicker::Rate::fifteen;
    static constexpr double kStillProgress = 0.6;

    // What the owner knows at a paint.
    struct Now {
        Duration now;              // the monotonic clock's reading
        double notchSeconds = 0;   // the notch drawings' clock, for the pulse
        bool isLive = false;
        DisplayOptions display;
    };

    // `start`: the monotonic reading when the picture first showed.
    LinePreviewPicture(OutlineLook look, Duration start) : look_(look), start_(start) {}

    OutlineLook look() const { return look_; }
    Duration start() const { return start_; }

    bool moves(const Now& now) const { return now.isLive && !now.display.reduceMotion; }
    double progress(const Now& now) const;
    // The moment picture it draws, before scaling.
    NotchMomentPicture::State state(const Now& now) const;

    // Fills `picture` and nothing outside it.
    void paint(QPainter& painter, const QRectF& picture, const Now& now);

private:
    OutlineLook look_;
    Duration start_;
    NotchMomentPicture moment_;
};

} // namespace quillet
