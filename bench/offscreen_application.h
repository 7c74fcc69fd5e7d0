// The QApplication a bench makes once for its whole run, on the offscreen
// platform, and the program's arguments any bench's application is made with.
#pragma once

#include <QApplication>

namespace quillet::bench {

// A QApplication named `name`, never destroyed: by the time static
// destructors run, Qt's own statics are gone and ~QApplication crashes.
QApplication* newApplication(const char* name);

enum class Platform {
    // Offscreen, unless QT_QPA_PLATFORM already names one (say xcb for GL).
    offscreenUnlessSet,
    offscreen,
};

// Made once, on the first call; `name` is the program's name for the run.
QApplication& offscreenApplication(const char* name, Platform platform = Platform::offscreenUnlessSet);

} // namespace quillet::bench
