/*
 * Turns numbers into steps, steps into names, and gives the order they follow; a new step needs a
 * case in both switches and a higher bound in introStepFromRaw.
 */
#include "core/intro_step.h"

namespace quillet {

std::optional<IntroStep> introStepFromRaw(int raw)
{
    // Checked before the cast, which would itself accept numbers that name no step.
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return IntroStep(raw);
}

std::optional<IntroStep> nextIntroStep(IntroStep step, bool hasShortcut)
{
    switch (step) {
    case IntroStep::welcome:
        return IntroStep::breakTimer;
    case IntroStep::breakTimer:
        return IntroStep::carryOn;
    case IntroStep::carryOn:
        // Both ways meet at effects, the last step.
        return hasShortcut ? IntroStep::playKeys : IntroStep::effects;
    case IntroStep::playKeys:
        return IntroStep::effects;
    case IntroStep::effects:
        return std::nullopt;
    }
    return std::nullopt;
}

std::string_view introStepName(IntroStep step)
{
    switch (step) {
    case IntroStep::welcome:
        return "welcome";
    case IntroStep::breakTimer:
        return "breakTimer";
    case IntroStep::carryOn:
        return "carryOn";
    case IntroStep::playKeys:
        return "playKeys";
    case IntroStep::effects:
        return "effects";
    }
    return "welcome";
}

} // namespace quillet
