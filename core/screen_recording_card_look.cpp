/*
 * Maps each Screen Recording status to the card's title, trailing element, text lines and buttons,
 * and names the buttons.
 */
#include "core/screen_recording_card_look.h"

namespace quillet {

ScreenRecordingCardLook ScreenRecordingCardLook::of(ScreenRecordingStatus status)
{
    // Used only by the denied card, as its first line; the notAsked card has its own, similar
    // wording, so edit both together.
    constexpr std::string_view quality = "Turn it on to see your effects at their highest quality. Completely safe, and "
                                         "only used for screen effects.";
    switch (status) {
    case ScreenRecordingStatus::allowed:
        return {"Screen Recording is on", Trailing::check, {"Your effects now play at their highest quality."}, {}};
    case ScreenRecordingStatus::notAsked:
        return {"Allow Screen Recording", Trailing::continueButton,
            {"See your effects at their highest quality. Completely safe, and only used for screen effects."}, {}};
    case ScreenRecordingStatus::denied:
        return {"Allow Screen Recording", Trailing::none,
            {quality, "Turn on Quillet in the system's privacy settings, then restart Quillet."},
            {Button::openSettings}};
    case ScreenRecordingStatus::needsRestart:
        // Restart comes first in the list, with the settings button still offered after it.
        return {"Allow Screen Recording", Trailing::none,
            {"Once Quillet is turned on in the system's privacy settings, restart it to finish."},
            {Button::restart, Button::openSettings}};
    }
    return {};
}

std::string_view ScreenRecordingCardLook::label(Button button)
{
    // Every button other than restart gets the settings label, so a new Button value needs its own
    // case here.
    return button == Button::restart ? "Restart Quillet" : "Open the system's settings";
}

} // namespace quillet
