// The fine spray behind the drops: one 256-point tile repeated over the
// screen, through which sliding drops may wipe clean paths that mist over
// again. The surface that owns it paints it into its own picture, device
// pixels, one rectangle at a time; times are seconds of the show.
#pragma once

#include <QRect>

#include <vector>

#include "effects/rain/rain_clean_path.h"

class QPainter;

namespace quillet {

class RainMist {
public:
    virtual ~RainMist() = default;
    RainMist() = default;
    RainMist(const RainMist&) = delete;
    RainMist& operator=(const RainMist&) = delete;

    // Makes the mist at `t` ready in these device pixels; painting them
    // afterwards shows it.
    virtual void prepare(const std::vector<QRect>& pixels, double t) = 0;
    // The mist within `pixels`, as the last preparation of them left it,
    // drawn over what `painter` holds at `opacity`; the painter draws in the
    // screen's device pixels.
    virtual void paint(QPainter& painter, const QRect& pixels, double opacity) = 0;
    virtual void addCleanPath(RainCleanPath path) = 0;
    // The paths run from `begin` seconds into the show on.
    virtual void startWiping(double begin) = 0;
    // The paths stop; the mist shows whole.
    virtual void stop() = 0;
    // Where the mist's own picture differs between two moments.
    virtual std::vector<QRect> changes(double from, double to) const = 0;
};

} // namespace quillet
