/*
 * Builds the services a cover bench hands to its cover: Qt and X11 objects for the screens,
 * windows and photos, the caller's own clock, and a compositor check that answers no.
 */
#include "bench/cover_bench_screens.h"

#include <memory>
#include <utility>

#include "effects/screen_photographer.h"
#include "platform/linux/qt_screen_grabber.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/x11_cover_window_system.h"
#include "platform/main_schedule.h"

namespace quillet::bench {

BreakCoverScreens::Services coverScreens(const FocusClockPtr& clock)
{
    BreakCoverScreens::Services screens;
    screens.screens = std::make_shared<QtScreens>();
    screens.windowSystem = std::make_shared<X11CoverWindowSystem>();
    ScreenPhotographer::Services photos;
    photos.grabber = std::make_shared<QtScreenGrabber>();
    photos.schedule = mainThreadSchedule();
    // photos is moved from here, so its grabber and schedule have to be set above.
    screens.photographer = std::make_shared<ScreenPhotographer>(std::move(photos));
    screens.clock = clock;
    screens.schedule = mainThreadSchedule();
    screens.hasCompositor = [] { return false; };
    return screens;
}

} // namespace quillet::bench
