/*
 * Paints one companion in a centred square on a black ground. paint() checks the rectangle, fills
 * it, asks companionBox() for the square and hands companion, colour and motion flag to a
 * CompanionView, which is made at the first paint with room and kept for later ones.
 */
#include "previews/companion_preview_picture.h"

#include <QPainter>

#include <cmath>

#include "core/moment_sizes.h"
#include "notch/companion_view.h"
#include "previews/notch_moment_picture.h"

namespace quillet {

CompanionPreviewPicture::CompanionPreviewPicture(Companion companion, NotchLight::Tone tone)
    : companion_(companion)
    , tone_(tone)
{
}

// Defaulted here because unique_ptr needs CompanionView to be complete to delete it, and the
// header just declares it.
CompanionPreviewPicture::~CompanionPreviewPicture() = default;
CompanionPreviewPicture::CompanionPreviewPicture(CompanionPreviewPicture&&) noexcept = default;
CompanionPreviewPicture& CompanionPreviewPicture::operator=(CompanionPreviewPicture&&) noexcept = default;

QRectF CompanionPreviewPicture::companionBox(const QRectF& picture)
{
    const double side = MomentSizes::companionSide(picture.width(), picture.height());
    // The negated test catches NaN as well as zero, so paint() sees an empty box and leaves plain
    // black.
    if (!(side > 0))
        return {};
    return {picture.center().x() - side / 2, picture.center().y() - side / 2, side, side};
}

void CompanionPreviewPicture::paint(QPainter& painter, const QRectF& picture, const Now& now)
{
    if (!(picture.width() > 0 && picture.height() > 0) || !std::isfinite(picture.width() + picture.height()))
        return;
    painter.save();
    painter.setClipRect(picture, Qt::IntersectClip);
    painter.fillRect(picture, Qt::black);
    const QRectF box = companionBox(picture);
    if (!box.isEmpty()) {
        // Repainted by the owner's ticker, so the drawing needs no clock of its own.
        if (!view_)
            view_ = std::make_unique<CompanionView>(nullptr, std::function<void()> {});
        view_->show(companion_, NotchMomentPicture::toneColor(tone_), moves(now), box.width(), now.display);
        view_->paint(painter, box);
    }
    painter.restore();
}

} // namespace quillet
