/*
 * Each rule works only from its arguments: it returns a decision for the caller to carry out and
 * keeps nothing between calls.
 */
#include "core/intro_rules.h"

#include <algorithm>
#include <cmath>

namespace quillet {

IntroRules::Rect IntroRules::windowFrame(IntroStep step, Rect screen, Rect visible)
{
    const bool wide = step == IntroStep::effects;
    constexpr int kMargin = 40;
    constexpr int kSmallest = 200;
    // The outer max wins, so 200 holds even where the visible frame has less than 240.
    const int width = std::max(kSmallest, std::min(wide ? 760 : 600, visible.width - kMargin));
    const int height
        = std::max(kSmallest, std::min((wide ? 532 : 356) + kTitleBarHeight, visible.height - kMargin));
    // Halves round away from zero.
    const double x = screen.x + screen.width / 2.0 - width / 2.0;
    // Up and down the window centres on the visible part, sideways on the whole screen.
    const double y = visible.y + visible.height / 2.0 - height / 2.0;
    return {int(std::round(x)), int(std::round(y)), width, height};
}

IntroRules::EscOutcome IntroRules::onEscape(IntroStep step, bool hasTried)
{
    return {step == IntroStep::carryOn, hasTried};
}

IntroRules::TryOutcome IntroRules::onTry(
    ScreenEffect effect, std::optional<ScreenEffect> chosen, bool stagePlaying, bool hadTried)
{
    // An empty choice never equals an effect, and all three must hold: a chosen effect that is not
    // playing is started again.
    if (chosen == effect && stagePlaying && hadTried)
        return TryOutcome::nothing;
    return stagePlaying ? TryOutcome::leaveThenPlay : TryOutcome::playNow;
}

bool IntroRules::snowSoundOn(const SnowInputs& in)
{
    return in.effectUp == ScreenEffect::snowfall && in.stageHasShow && in.stageIsHeld && in.soundEnabled
        && !in.camera && !in.microphone;
}

bool IntroRules::changesLoginItem(bool openAtLogin, bool itemOn, bool leaving, IntroStep step)
{
    // Leaving on an earlier page changes nothing, even when the two settings differ.
    if (leaving && step != IntroStep::effects)
        return false;
    return openAtLogin != itemOn;
}

} // namespace quillet
