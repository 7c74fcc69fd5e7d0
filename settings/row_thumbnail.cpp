/*
 * Paints a small option picture in one of two ways: an outline look is drawn here as a still notch
 * moment, any other option by the picture host. The option is kept both here and in the host, so
 * changes must go through setOption to keep the two alike.
 */
#include "settings/row_thumbnail.h"

#include <QPainter>

#include <cmath>


namespace quillet {

// option_ is declared before host_ and so takes its copy before the argument is moved into the
// host.
RowThumbnail::RowThumbnail(
    QWidget* owner, EffectOption option, EffectPicker picker, Schedule schedule, PreviewClock clock)
    : option_(option)
    , host_(new OptionPictureHost(owner, std::move(option), picker, std::move(schedule), std::move(clock)))
{
    host_->setShowsSign(true);
}

void RowThumbnail::setOption(const EffectOption& option)
{
    option_ = option;
    host_->setOption(option);
    // Whether the picture may move depends on the option too, so the last live wish is applied
    // again to the new one.
    setLive(live_);
}

void RowThumbnail::setLive(bool live)
{
    live_ = live;
    // Only the random picture moves in a row.
    host_->setLive(live && option_.isRandom());
}

void RowThumbnail::setReduceMotion(bool on) { host_->setReduceMotion(on); }

void RowThumbnail::setScreenRecording(ScreenRecordingStatus status) { host_->setScreenRecording(status); }

void RowThumbnail::paint(QPainter& painter, const QRectF& box)
{
    if (const auto* look = std::get_if<OutlineLook>(&option_.value))
        paintLine(painter, box, *look);
    else
        host_->paint(painter, box);
}

void RowThumbnail::paintLine(QPainter& painter, const QRectF& box, OutlineLook look)
{
    if (!(box.width() > 0 && box.height() > 0) || !std::isfinite(box.width() + box.height()))
        return;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    NotchMomentPicture::paintBackdrop(painter, box);
    NotchMomentPicture::State state;
    state.moment = NotchMoment::focus;
    state.progress = 1;
    state.line = look;
    state.day = {3, 8};
    // Top-leading, shifted so the island's left end with its line shows.
    moment_.paint(painter, QRectF(box.topLeft() + kLineShift, NotchMomentPicture::size()), state, {});
    painter.restore();
}

} // namespace quillet
