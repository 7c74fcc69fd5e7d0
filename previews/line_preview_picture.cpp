/*
 * Turns a clock reading into a fill share and has a kept NotchMomentPicture draw the island at
 * that share. Painting goes from the backdrop to the scaled island, with `state` and `progress`
 * worked out afresh from `Now` at each paint.
 */
#include "previews/line_preview_picture.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

#include "core/moment_sizes.h"
#include "core/notch_moment.h"
#include "core/preview_time.h"

namespace quillet {

double LinePreviewPicture::progress(const Now& now) const
{
    return moves(now) ? lineProgress(PreviewTime::elapsed(start_, now.now)) : kStillProgress;
}

NotchMomentPicture::State LinePreviewPicture::state(const Now& now) const
{
    NotchMomentPicture::State s;
    s.moment = NotchMoment::focus;
    s.progress = progress(now);
    s.line = look_;
    s.isLive = now.isLive;
    // The backdrop already covers the whole picture, so the island must not add its own or round
    // its corners.
    s.standsAlone = false;
    s.day = {3, 8};
    return s;
}

void LinePreviewPicture::paint(QPainter& painter, const QRectF& picture, const Now& now)
{
    if (!(picture.width() > 0 && picture.height() > 0) || !std::isfinite(picture.width() + picture.height()))
        return;
    painter.save();
    painter.setClipRect(picture, Qt::IntersectClip);
    NotchMomentPicture::paintBackdrop(painter, picture);

    const double scale = MomentSizes::lineScale(picture.width(), MomentSizes::sample());
    if (scale > 0) {
        // Scaled about the island's top centre.
        const QSizeF own = NotchMomentPicture::size();
        // Moving before scaling keeps the offset in picture points. An island 398.6 wide then runs
        // from -199.3 to 199.3 about the new origin.
        painter.translate(picture.center().x(), picture.top());
        painter.scale(scale, scale);
        moment_.paint(painter, QRectF(-own.width() / 2, 0, own.width(), own.height()), state(now),
            {now.notchSeconds, now.display});
    }
    painter.restore();
}

} // namespace quillet
