/*
 * Turns screen rectangles into a sorted set of tuples; identical frames, as with mirrored screens,
 * collapse into one.
 */
#include "cover/break_cover_frame_set.h"

namespace quillet {

BreakCoverFrameSet breakCoverFrameSet(const std::vector<QRect>& frames)
{
    BreakCoverFrameSet out;
    for (const QRect& frame : frames)
        out.insert({frame.x(), frame.y(), frame.width(), frame.height()});
    return out;
}

} // namespace quillet
