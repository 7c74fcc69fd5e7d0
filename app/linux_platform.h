// The Linux services of the program: the desktop, the session and the X
// server behind the platform interfaces the composition root asks for.
#pragma once

#include <memory>

#include "app/app_model.h"
#include "platform/fullscreen_watch.h"
#include "platform/window_hints.h"

namespace quillet {

class LinuxPlatform {
public:
    static AppModel::Platform make();
    // The islands' hints: a frameless utility window kept above, on every
    // workspace, out of task bars and pagers. Not a dock: many window
    // managers never focus a dock, and the note needs the keyboard.
    static std::shared_ptr<WindowHints> islandHints();
    static std::shared_ptr<FullScreenWatch> fullScreenWatch();
};

} // namespace quillet
