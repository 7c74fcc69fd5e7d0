/*
 * Builds a bench's QApplication on the first call and hands the same one back afterwards, so the
 * name and platform of later calls have no effect.
 */
#include "bench/offscreen_application.h"

#include <QByteArray>

#include <cstdlib>

namespace quillet::bench {

QApplication* newApplication(const char* name)
{
    // Kept for good: the application holds on to argc and argv.
    struct Arguments {
        int argc = 1;
        QByteArray name;
        char* argv[2] = {};
    };
    auto* arguments = new Arguments;
    arguments->name = name;
    arguments->argv[0] = arguments->name.data();
    return new QApplication(arguments->argc, arguments->argv);
}

QApplication& offscreenApplication(const char* name, Platform platform)
{
    static QApplication* app = nullptr;
    if (!app) {
        // Qt reads this while the application is constructed, so it comes first; 0 keeps a value
        // already set.
        setenv("QT_QPA_PLATFORM", "offscreen", platform == Platform::offscreen ? 1 : 0);
        app = newApplication(name);
    }
    return *app;
}

} // namespace quillet::bench
