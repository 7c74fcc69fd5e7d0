/*
 * Filters the screen effects by permission and motion setting, keeping their declaration order.
 */
#include "core/shuffle_bag.h"

namespace quillet {

std::vector<ScreenEffect> ShuffleBag::eligibleEffects(bool screenRecordingAllowed, bool reduceMotion)
{
    std::vector<ScreenEffect> out;
    for (ScreenEffect effect : allCases<ScreenEffect>()) {
        // Inside this switch, continue skips the effect while break goes on to add it. An effect
        // not named here is always eligible.
        switch (effect) {
        case ScreenEffect::redAlert:
            continue;
        case ScreenEffect::rainOnGlass:
        case ScreenEffect::cloudyFog:
            if (!screenRecordingAllowed)
                continue;
            break;
        case ScreenEffect::realRipple:
            if (!screenRecordingAllowed || reduceMotion)
                continue;
            break;
        default:
            break;
        }
        out.push_back(effect);
    }
    return out;
}

} // namespace quillet
