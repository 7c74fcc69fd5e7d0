// What the welcome window's Screen Recording card shows for each state of
// the permission: its title, the item at the end of its header, its lines
// and its buttons. The texts are the keys of their translations.
#pragma once

#include <string_view>
#include <vector>

#include "core/screen_recording_status.h"

namespace quillet {

struct ScreenRecordingCardLook {
    enum class Trailing { check, continueButton, none };
    enum class Button { restart, openSettings };

    std::string_view title;
    Trailing trailing = Trailing::none;
    std::vector<std::string_view> lines;
    std::vector<Button> buttons;

    static ScreenRecordingCardLook of(ScreenRecordingStatus status);
    static std::string_view label(Button button);
};

} // namespace quillet
