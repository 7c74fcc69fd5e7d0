// One still photo of each requested screen, without the program's own
// floating windows, for the effects that bend, fog or wet what the user was
// looking at. Holds nothing between calls.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/task.h"
#include "effects/effect_screen.h"
#include "platform/screen_grabber.h"
#include "platform/window_level.h"

class QWidget;

namespace quillet {

class ScreenPhotographer {
public:
    enum class Failure {
        screenNotListed,
        emptyPhoto,
        blackPhoto,
        screenListFailed,
    };
    static std::string_view describe(Failure failure);

    // By display ID; every picture is RGB32 (the bytes run blue, green, red,
    // alpha) at the screen's size in points times its scale, rounded.
    using Photos = std::map<std::uint32_t, QImage>;
    using Result = Expected<Photos, Failure>;

    // The windows the X server should not show while the photo is taken.
    // Windows are numbered by their X window id.
    using WindowList = std::function<std::vector<QWidget*>()>;

    struct Services {
        std::shared_ptr<ScreenGrabber> grabber;
        Schedule schedule;
        // The program's windows above the effect windows; the top-level
        // widgets marked with kLevelProperty above kEffectLevel when empty.
        WindowList ownWindows;
        // Every top-level window of the program, to find the caller's extra ones.
        WindowList allWindows;
    };

    // Windows carry their stacking level in this property; the effect windows
    // sit at kEffectLevel and stay in the photo.
    static constexpr const char* kLevelProperty = WindowLevel::kProperty;
    static constexpr int kEffectLevel = WindowLevel::kEffect;
    // Time the windows below get to redraw where a hidden window was.
    static constexpr Duration kRedrawWait = Duration::milliseconds(80);

    explicit ScreenPhotographer(Services services);

    // Photographs every screen; `meanwhile` runs once while the photos are
    // taken. `done` runs once on the main thread, possibly before this returns.
    void photograph(const std::vector<EffectScreen>& screens, const std::set<std::uint32_t>& extraWindows,
        std::function<void()> meanwhile, std::function<void(Result)> done);

    // Almost all black on a sparse grid: protected video, or the screen is off.
    static bool isBlack(const QImage& image);
    // The pixel size of a screen's photo, halves rounded away from zero.
    static QSize pixelSize(const EffectScreen& screen);

private:
    static void take(const Services& services, const std::vector<EffectScreen>& screens,
        std::function<void()> meanwhile, std::function<void(Result)> done, std::uint64_t signpost,
        std::vector<QWidget*> hidden);
    std::vector<QWidget*> ownWindows() const;

    // Shared with a wait in flight, which may outlive the photographer.
    std::shared_ptr<const Services> services_;
};

} // namespace quillet
