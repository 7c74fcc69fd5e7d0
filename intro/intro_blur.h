// What stands behind the intro on every screen: a photo of the screen taken
// before the intro showed, and its blurred copy laid over it at the blur's
// amount (with Reduce Transparency a black tone instead). The photos are
// never taken again while the blur is up: they would hold the intro itself.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace quillet {

class IntroBlur {
public:
    static constexpr int kLevel = 25;
    // The blur's radius in points, at full amount.
    static constexpr double kRadius = 28;

    struct Shot {
        QRect geometry;
        QImage photo;
        double scale = 1;
    };

    IntroBlur() = default;
    // Never leaves a window on a screen.
    ~IntroBlur();
    IntroBlur(const IntroBlur&) = delete;
    IntroBlur& operator=(const IntroBlur&) = delete;

    // One window per shot, in the shots' order, at the current amount.
    void cover(const std::vector<Shot>& shots, bool reduceTransparency);
    void setAmount(double amount);
    double amount() const { return amount_; }
    // Takes the windows away.
    void clear();
    std::vector<QWidget*> windows() const;

    // The picture one window shows, at the photo's size.
    static QImage render(const QImage& photo, const QImage& blurred, double amount, bool reduceTransparency);

private:
    std::vector<QPointer<QWidget>> windows_;
    double amount_ = 0;
};

} // namespace quillet
