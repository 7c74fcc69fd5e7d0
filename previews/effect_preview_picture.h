// The small picture of one screen effect: the drawn desktop (rain on glass
// shows its enlarged top-left corner) with the effect's preview over it.
// A painter object: its owner keeps it as view state, clips it to its own
// shape and repaints it on the window's ticker while it moves. Its start is
// a monotonic reading taken when it is made, so a clock set back or forward
// never moves the picture.
#pragma once

#include <QRectF>

#include <optional>

#include "core/duration.h"
#include "core/preview_time.h"
#include "core/screen_effect.h"
#include "previews/preview_ticker.h"

class QPainter;

namespace quillet {

class PreviewFrameCache;

class EffectPreviewPicture {
public:
    // What the owner knows at a paint.
    struct Now {
        Duration now; // the monotonic clock's reading
        bool isLive = false; // the picture should play
        bool reduceMotion = false;
    };

    EffectPreviewPicture(ScreenEffect effect, Duration start) : effect_(effect), start_(start) {}

    ScreenEffect effect() const { return effect_; }
    Duration start() const { return start_; }

    // Whose maths maps its time; none for the wildfire's one fixed picture.
    static std::optional<PreviewTime::Kind> kind(ScreenEffect effect);
    // The real ripple shows one fixed frame whatever happens.
    static bool canMove(ScreenEffect effect);
    static PreviewTicker::Rate rate(ScreenEffect effect);

    bool moves(const Now& now) const { return now.isLive && !now.reduceMotion && canMove(effect_); }
    PreviewTime::Moment moment(const Now& now) const;

    // A picture that does not move is drawn once per size into `cache` (when
    // given) and copied from there.
    void paint(QPainter& painter, const QRectF& picture, const Now& now, PreviewFrameCache* cache = nullptr) const;

private:
    // `moves`: the picture is playing (rain draws its trails only then).
    void draw(QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment, bool moves) const;

    ScreenEffect effect_;
    Duration start_;
};

} // namespace quillet
