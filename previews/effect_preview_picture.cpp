/*
 * Draws a screen effect's preview over a small desktop, at a time worked out from the owner's
 * clock. paint() rejects sizes it cannot draw, gets the Moment from moment(), then either draws
 * straight to the painter or goes through the frame cache when the picture is at rest. Both ways
 * rely on draw(), which paints the desktop first and then the effect. The static functions kind(),
 * canMove() and rate() hold the per-effect facts the rest builds on.
 */
#include "previews/effect_preview_picture.h"

#include <QPainter>

#include <cmath>

#include "previews/code_rain_preview.h"
#include "previews/fireflies_preview.h"
#include "previews/fog_preview.h"
#include "previews/lighthouse_preview.h"
#include "previews/mini_desktop.h"
#include "previews/preview_frame_cache.h"
#include "previews/preview_gl.h"
#include "previews/rain_preview.h"
#include "previews/red_alert_preview.h"
#include "previews/ripple_preview.h"
#include "previews/snowfall_preview.h"
#include "previews/wildfire_preview.h"

namespace quillet {

namespace {

// No window is this large; past it a size would not fit an int.
constexpr double kLargestSide = 32767;

// The two ripples share Kind::ripple, so moment() tells them apart by the frozen second it passes
// to PreviewTime::of().
constexpr double kDrawnRippleFrozenAt = 4;
constexpr double kRealRippleFrozenAt = 5;

} // namespace

std::optional<PreviewTime::Kind> EffectPreviewPicture::kind(ScreenEffect effect)
{
    using K = PreviewTime::Kind;
    switch (effect) {
    case ScreenEffect::drawnRipple:
    case ScreenEffect::realRipple: return K::ripple;
    case ScreenEffect::rainOnGlass: return K::rain;
    case ScreenEffect::cloudyFog: return K::fog;
    case ScreenEffect::fireflies: return K::fireflies;
    case ScreenEffect::snowfall: return K::snowfall;
    case ScreenEffect::wildfire: return std::nullopt;
    case ScreenEffect::codeRain: return K::codeRain;
    case ScreenEffect::lighthouse: return K::lighthouse;
    case ScreenEffect::redAlert: return K::redAlert;
    }
    return std::nullopt;
}

bool EffectPreviewPicture::canMove(ScreenEffect effect)
{
    return effect != ScreenEffect::realRipple && effect != ScreenEffect::wildfire;
}

PreviewTicker::Rate EffectPreviewPicture::rate(ScreenEffect effect)
{
    const auto k = kind(effect);
    // An interval of 1/15 s is above 1/30 and gives fifteen; exactly 1/30 gives thirty. An effect
    // without a kind also gets thirty, which does not matter for the wildfire because canMove() is
    // false for it.
    return k && PreviewTime::redrawInterval(*k) > 1.0 / 30 ? PreviewTicker::Rate::fifteen
                                                           : PreviewTicker::Rate::thirty;
}

PreviewTime::Moment EffectPreviewPicture::moment(const Now& now) const
{
    const auto k = kind(effect_);
    if (!k)
        return {};
    // The real ripple is the same frame live and under Reduce Motion too.
    if (effect_ == ScreenEffect::realRipple)
        return PreviewTime::of(*k, false, false, 0, kRealRippleFrozenAt);
    // moves(now) is false both when paused and under Reduce Motion, so reduceMotion goes in as
    // well to tell the two apart.
    return PreviewTime::of(
        *k, moves(now), now.reduceMotion, PreviewTime::elapsed(start_, now.now), kDrawnRippleFrozenAt);
}

void EffectPreviewPicture::draw(
    QPainter& painter, const QRectF& picture, const PreviewTime::Moment& moment, bool moves) const
{
    MiniDesktop desktop;
    if (effect_ == ScreenEffect::rainOnGlass)
        desktop.crop = MiniDesktop::kRainCrop;
    desktop.paint(painter, picture);
    switch (effect_) {
    case ScreenEffect::drawnRipple:
        RipplePreview::paint(painter, picture, moment, RipplePreview::kDrawnSoftness, PreviewGL::shared());
        return;
    case ScreenEffect::realRipple:
        RipplePreview::paint(painter, picture, moment, RipplePreview::kRealSoftness, PreviewGL::shared());
        return;
    case ScreenEffect::cloudyFog:
        FogPreview::paint(painter, picture, moment, PreviewGL::shared());
        return;
    case ScreenEffect::lighthouse: LighthousePreview::paint(painter, picture, moment); return;
    case ScreenEffect::redAlert: RedAlertPreview::paint(painter, picture, moment); return;
    case ScreenEffect::rainOnGlass: RainPreview::paint(painter, picture, moment, moves); return;
    case ScreenEffect::snowfall: SnowfallPreview::paint(painter, picture, moment); return;
    case ScreenEffect::fireflies: FirefliesPreview::paint(painter, picture, moment); return;
    case ScreenEffect::codeRain: CodeRainPreview::paint(painter, picture, moment); return;
    case ScreenEffect::wildfire: WildfirePreview::paint(painter, picture, moment); return;
    }
}

void EffectPreviewPicture::paint(
    QPainter& painter, const QRectF& picture, const Now& now, PreviewFrameCache* cache) const
{
    // A size in points counts by its device pixels: 0.4 points at a ratio of 2 is 0.8 pixels and
    // is skipped, while 0.5 is drawn.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // Under one device pixel there is nothing to show (and no size to divide by).
    if (!std::isfinite(picture.width()) || !std::isfinite(picture.height()) || !(picture.width() * dpr >= 1)
        || !(picture.height() * dpr >= 1))
        return;
    if (picture.width() * dpr > kLargestSide || picture.height() * dpr > kLargestSide)
        return;
    const PreviewTime::Moment m = moment(now);
    // A playing picture bypasses the cache, as its key would change along with the seconds.
    if (moves(now) || !cache) {
        draw(painter, picture, m, moves(now));
        return;
    }
    // Rounded up so that a partly covered last pixel has room: 100.5 points at 1.5 is 150.75,
    // hence 151.
    const QSize pixels(int(std::ceil(picture.width() * dpr)), int(std::ceil(picture.height() * dpr)));
    // The key names what changes the still frame. Position is left out, since the frame is drawn
    // at the origin and placed afterwards, so equal pictures elsewhere in the window can share it.
    const QString key = QStringLiteral("effect %1 %2 %3 %4x%5@%6")
                            .arg(int(effect_))
                            .arg(m.stillForm)
                            .arg(m.seconds)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(dpr);
    const QImage frame = cache->frame(key, pixels, dpr, [&](QImage& image) {
        QPainter into(&image);
        draw(into, QRectF(QPointF(0, 0), picture.size()), m, false);
    });
    if (!frame.isNull())
        painter.drawImage(picture.topLeft(), frame);
}

} // namespace quillet
