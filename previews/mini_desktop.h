// The small drawn desktop every effect picture stands on: a 1512 x 982 point
// sample screen with a wallpaper gradient, two windows and the notch
// (185 x 32 points centred at x = 756). A crop of it is scaled to the
// picture's width; nothing is clipped, so the owner clips to its shape.
#pragma once

#include <QRectF>

class QPainter;

namespace quillet {

struct MiniDesktop {
    static constexpr QRectF kScreen {0, 0, 1512, 982};
    static constexpr QRectF kBackWindow {700, 236, 740, 612};
    static constexpr QRectF kFrontWindow {88, 112, 790, 566};
    static constexpr QRectF kNotch {663.5, 0, 185, 32};
    // The top-left corner, enlarged, that rain on glass shows.
    static constexpr QRectF kRainCrop {0, 0, 483.84, 302.4};

    QRectF crop = kScreen;
    bool showsNotch = true;

    // Picture points per sample point: the picture's width over the crop's;
    // zero for an empty or broken size.
    static double scale(const QRectF& picture, const QRectF& crop);
    // Where a sample rectangle lands in the picture.
    static QRectF place(const QRectF& sample, const QRectF& picture, const QRectF& crop);

    // Draws into `picture`; a zero-size picture draws nothing.
    void paint(QPainter& painter, const QRectF& picture) const;
};

} // namespace quillet
