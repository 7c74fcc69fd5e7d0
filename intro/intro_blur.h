// What stands behind the intro on every screen: a photo of the screen taken
// before the intro showed, and its blurred copy laid over it at the blur's
// amount (with Reduce Transparency a black tone instead). A screen's photo is
// taken once and kept for as long as its frame stays the same: a photo taken
// while the intro is up would hold the intro itself.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/focus_clock.h"
#include "core/task.h"
#include "platform/screen_grabber.h"
#include "platform/screens.h"

namespace quillet {

class ScreenPhotographer;

class IntroBlur {
public:
    static constexpr int kLevel = 25;
    // The blur's radius in points, at full amount.
    static constexpr double kRadius = 28;
    static constexpr Duration kStep = Duration::milliseconds(33);

    struct Shot {
        QRect geometry;
        QImage photo;
        double scale = 1;
    };

    struct Services {
        std::shared_ptr<Screens> screens;
        std::shared_ptr<ScreenGrabber> grabber;
        Schedule schedule;
        FocusClockPtr clock;
        // Our windows, blur included, go off the screens while photos are taken.
        std::function<std::vector<QWidget*>()> ownWindows;
        // The windows were just shown: put ours back in their order.
        std::function<void()> shown;
    };

    // Without services the blur only shows what cover() is handed.
    IntroBlur() = default;
    explicit IntroBlur(Services services);
    // Never leaves a window on a screen.
    ~IntroBlur();
    IntroBlur(const IntroBlur&) = delete;
    IntroBlur& operator=(const IntroBlur&) = delete;

    bool isOn() const { return isOn_; }
    // Rises to full over `seconds`, first photographing the screens that
    // have no photo yet; the rise starts when the windows are up.
    void on(double seconds, bool reduceTransparency);
    // Falls to clear over `seconds`, then takes the windows away.
    void off(double seconds);
    // Rebuilds at the current amount when the screens' frames changed; a
    // screen whose frame stayed keeps its photo.
    void screensChanged();
    // Without a compositor an effect's windows paint a still of their own
    // over the blur: the blur steps out of the way while they play.
    void setStepsAside(bool aside);
    bool stepsAside() const { return stepsAside_; }

    // Animates the amount to `target` over `seconds`, smoothly.
    void move(double target, double seconds);
    // One window per shot, in the shots' order, at the current amount.
    void cover(const std::vector<Shot>& shots, bool reduceTransparency);
    void setAmount(double amount);
    double amount() const { return amount_; }
    // Waiting for the screens' photos.
    bool isCovering() const { return bool(covering_); }
    bool isMoving() const { return moving_.pending(); }
    // How many times the screens were photographed.
    int photographs() const { return photographs_; }
    // Takes the windows away.
    void clear();
    std::vector<QWidget*> windows() const;

    // The picture one window shows, at the photo's size.
    static QImage render(const QImage& photo, const QImage& blurred, double amount, bool reduceTransparency);

private:
    struct Kept {
        QRect geometry;
        QImage photo;
        double scale = 1;
    };
    struct Target {
        double value = 0;
        double seconds = 0;
    };
    struct Place {
        std::uint32_t displayID;
        QRect geometry;
        double scale;
        ScreenInfo info;
    };
    std::vector<Place> places() const;
    Duration now() const;
    void startCover();
    void step(double from, double target, double seconds, Duration began);
    void applyVisibility();

    std::shared_ptr<Services> services_;
    std::shared_ptr<ScreenPhotographer> photographer_;
    std::vector<QPointer<QWidget>> windows_;
    // The frames the windows were made for, in the screens' order.
    std::vector<QRect> screens_;
    std::map<std::uint32_t, Kept> photos_;
    double amount_ = 0;
    bool isOn_ = false;
    bool reduceTransparency_ = false;
    bool stepsAside_ = false;
    int photographs_ = 0;
    Task moving_;
    Target move_;
    Duration movedAt_;
    // The move to run once the windows are up; the photos in flight hold it.
    std::shared_ptr<Target> covering_;
};

} // namespace quillet
