// The stored choices and switches of the three effect pickers, as read from
// the settings, so the picker rules stay free of the store.
#pragma once

#include "core/companion.h"
#include "core/outline_look.h"
#include "core/screen_effect.h"

namespace quillet {

struct EffectChoices {
    OutlineLook focusLine = OutlineLook::sapphire;
    bool focusLineOn = false;
    Companion companion = Companion::quillet;
    bool companionOn = true;
    ScreenEffect screenEffect = ScreenEffect::snowfall;
    bool screenEffectOn = true;
    bool screenEffectRandom = false;
};

} // namespace quillet
