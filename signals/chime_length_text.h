// A chime's length as the settings show it: "1.8 s", with the decimal mark of
// the user's current locale.
#pragma once

#include <QString>

#include "core/chime_sound.h"

namespace quillet {

QString lengthText(const ChimeSound& sound);

} // namespace quillet
