/*
 * Routes calls for one picker option to the picture that fits its kind. The constructor fills at
 * most one of four optionals, and the other methods test those to choose a path, so the choice is
 * made once, at construction. The caller passes its current state in Now, which is cut down or
 * repacked into the form the chosen picture takes.
 */
#include "previews/effect_option_picture.h"

#include <QPainter>

#include "core/preview_time.h"

namespace quillet {

EffectOptionPicture::EffectOptionPicture(EffectOption option, std::optional<EffectPicker> picker, Duration start)
    : option_(std::move(option))
    , picker_(picker)
    , start_(start)
{
    // Tests option_, not the parameter, which has been moved from by now.
    if (const auto effect = option_.screenEffect())
        screen_.emplace(*effect, start_);
    else if (option_.isRandom())
        random_.emplace();
    else if (const auto* look = std::get_if<OutlineLook>(&option_.value))
        line_.emplace(*look, start_);
    else if (const auto* companion = std::get_if<Companion>(&option_.value))
        companion_.emplace(*companion);
}

RandomPreviewPicture::Inputs EffectOptionPicture::randomInputs(const Now& now)
{
    return {now.now, now.isLive, now.reduceMotion, now.screenRecording, now.showsSign};
}

bool EffectOptionPicture::islandMoves(const Now& now) const
{
    return (line_ || companion_) && now.isLive && !now.reduceMotion;
}

bool EffectOptionPicture::needsTicks(const Now& now, double width)
{
    if (screen_)
        return screen_->moves({now.now, now.isLive, now.reduceMotion});
    if (random_)
        return random_->needsTicks(randomInputs(now), width);
    // With none of the optionals set this is false, so an option without a picture asks for no
    // ticks.
    return islandMoves(now);
}

PreviewTicker::Rate EffectOptionPicture::rate(const Now& now)
{
    if (screen_)
        return EffectPreviewPicture::rate(screen_->effect());
    if (random_) {
        // There may be no effect to show, so shown is tested before its rate is read; both that
        // case and a fade give thirty.
        const auto& shown = random_->current(randomInputs(now));
        // A cross-fade runs at the full rate whatever fades.
        return shown && !random_->isFading(now.now) ? EffectPreviewPicture::rate(shown->effect())
                                                    : PreviewTicker::Rate::thirty;
    }
    return PreviewTicker::Rate::fifteen;
}

void EffectOptionPicture::advance(const Now& now)
{
    if (random_)
        random_->advance(randomInputs(now));
}

std::optional<ScreenEffect> EffectOptionPicture::shownEffect(const Now& now)
{
    if (screen_)
        return screen_->effect();
    if (random_) {
        const auto& shown = random_->current(randomInputs(now));
        return shown ? std::optional(shown->effect()) : std::nullopt;
    }
    return std::nullopt;
}

void EffectOptionPicture::paint(QPainter& painter, const QRectF& picture, const Now& now, PreviewFrameCache* cache)
{
    if (screen_) {
        screen_->paint(painter, picture, {now.now, now.isLive, now.reduceMotion}, cache);
    } else if (random_) {
        random_->paint(painter, picture, randomInputs(now), cache);
    } else if (line_) {
        // Now carries one display setting, so the rest of DisplayOptions keep their defaults.
        DisplayOptions display;
        display.reduceMotion = now.reduceMotion;
        // The line's pulse runs on the picture's own time.
        line_->paint(painter, picture, {now.now, PreviewTime::elapsed(start_, now.now), now.isLive, display});
    } else if (companion_) {
        DisplayOptions display;
        display.reduceMotion = now.reduceMotion;
        companion_->paint(painter, picture, {now.isLive, display});
    }
}

} // namespace quillet
