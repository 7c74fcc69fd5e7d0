/*
 * Turns a step count into one effect's picture and draws it over the small desktop, with a
 * cross-fade after a step. The effect is looked up from the inputs anew at each use, so a changed
 * permission or Reduce Motion can swap the picture without a step or a fade. Stepping moves the
 * old picture to outgoing_ and notes the time; painting blends the two until the fade has run out,
 * then drops the old one. The caller supplies the time, and all its values must come from one
 * clock.
 */
#include "previews/random_preview_picture.h"

#include <QPainter>

#include <cmath>

#include "core/shuffle_bag.h"
#include "core/unit_bezier.h"
#include "previews/mini_desktop.h"
#include "previews/preview_symbols.h"

namespace quillet {

std::vector<ScreenEffect> RandomPreviewPicture::candidates(ScreenRecordingStatus status, bool reduceMotion)
{
    // A status other than allowed, needsRestart included, counts as no permission.
    return ShuffleBag::eligibleEffects(status == ScreenRecordingStatus::allowed, reduceMotion);
}

std::optional<ScreenEffect> RandomPreviewPicture::effectAt(
    int step, const std::vector<ScreenEffect>& candidates, bool reduceMotion)
{
    if (candidates.empty())
        return std::nullopt;
    // A negative step would become a huge number in the size_t cast, so it counts as 0. With three
    // candidates step 4 gives 4 % 3 = 1, the second effect.
    const int s = reduceMotion || step < 0 ? 0 : step;
    return candidates[std::size_t(s) % candidates.size()];
}

const std::optional<EffectPreviewPicture>& RandomPreviewPicture::current(const Inputs& inputs)
{
    const auto effect = effectAt(step_, candidates(inputs.screenRecording, inputs.reduceMotion), inputs.reduceMotion);
    if (!effect)
        current_.reset();
    else if (!current_ || current_->effect() != *effect)
        current_.emplace(*effect, inputs.now);
    return current_;
}

void RandomPreviewPicture::advance(const Inputs& inputs)
{
    // Run before the step too, so that what fades out fits these inputs even if they changed since
    // the last paint.
    current(inputs);
    outgoing_ = current_;
    fadeStart_ = inputs.now;
    ++step_;
    current(inputs);
    // The same effect again (one candidate) needs no fade.
    if (outgoing_ && current_ && outgoing_->effect() == current_->effect()) {
        // With one candidate the index stays 0 and current() kept the picture; clearing outgoing_
        // is what makes isFading false at once.
        current_ = outgoing_;
        outgoing_.reset();
    }
}

bool RandomPreviewPicture::isFading(Duration now) const
{
    return outgoing_ && PreviewTime::elapsed(fadeStart_, now) < kFadeSeconds;
}

bool RandomPreviewPicture::needsTicks(const Inputs& inputs, double width)
{
    // Asked first because a fade needs frames even when the inner picture is still.
    if (isFading(inputs.now))
        return true;
    const auto& shown = current(inputs);
    return shown && shown->moves({inputs.now, inputs.isLive && width >= kLiveWidth, inputs.reduceMotion});
}

void RandomPreviewPicture::paint(
    QPainter& painter, const QRectF& picture, const Inputs& inputs, PreviewFrameCache* cache)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    if (!std::isfinite(picture.width()) || !std::isfinite(picture.height()) || !(picture.width() * dpr >= 1)
        || !(picture.height() * dpr >= 1))
        return;
    MiniDesktop().paint(painter, picture);
    const EffectPreviewPicture::Now now {
        inputs.now, inputs.isLive && picture.width() >= kLiveWidth, inputs.reduceMotion};
    const auto& shown = current(inputs);
    if (!isFading(inputs.now))
        outgoing_.reset();
    const double e = outgoing_
        ? UnitBezier::easeInEaseOut().value(PreviewTime::elapsed(fadeStart_, inputs.now) / kFadeSeconds)
        : 1;
    const qreal opacity = painter.opacity();
    // Both pictures are opaque: the new one over the old at e is the cross-fade.
    if (outgoing_)
        outgoing_->paint(painter, picture, now, cache);
    // If the candidates run out during a fade, shown is empty and the old picture stays at full
    // strength until the fade ends.
    if (shown && outgoing_) {
        // Opacity on a painter applies to each shape: the picture fades as
        // one layer, so it is drawn apart first.
        QImage layer(QSize(int(std::ceil(picture.width() * dpr)), int(std::ceil(picture.height() * dpr))),
            QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        {
            // The block ends this painter before the layer is drawn from.
            QPainter into(&layer);
            shown->paint(into, QRectF(QPointF(0, 0), picture.size()), now, cache);
        }
        // Multiplied, so an opacity the caller had set still holds.
        painter.setOpacity(opacity * e);
        painter.drawImage(picture.topLeft(), layer);
        painter.setOpacity(opacity);
    } else if (shown) {
        shown->paint(painter, picture, now, cache);
    }
    if (inputs.showsSign)
        paintSign(painter, picture);
}

void RandomPreviewPicture::paintSign(QPainter& painter, const QRectF& picture) const
{
    const bool small = picture.width() < kLiveWidth;
    const double symbol = small ? 8 : 12;
    const double padding = small ? 2 : 5;
    const double outer = small ? 1 : 5;
    // From 100 points up the circle is 12 + 2 * 5 = 22 across; below that 8 + 2 * 2 = 12.
    const double diameter = symbol + 2 * padding;
    const QRectF circle(picture.right() - outer - diameter, picture.bottom() - outer - diameter, diameter, diameter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 153));
    painter.drawEllipse(circle);
    painter.restore();
    PreviewSymbols::paint(painter, "shuffle", circle.adjusted(padding, padding, -padding, -padding), Qt::white);
}

} // namespace quillet
