// The intro's moving backdrop: ground, haze, four glows, falling flakes and
// a faint grain, drawn into a window-size image.
#pragma once

#include <QImage>
#include <QPainterPath>

#include <array>
#include <vector>

namespace quillet {

class IntroBackdrop {
public:
    struct Frame {
        double t = 0; // seconds since the backdrop started
        bool moves = true;
        bool plain = false;
        double dense = 0;
        double snowLevel = 1; // the Esc beat's snow
        double glowLevel = 1; // the Esc beat's glow
        double keysGlow = 0;  // the keys beat's glow
        bool dark = false;
    };

    IntroBackdrop();

    // Paints the whole of `image` (ARGB32 premultiplied; its device pixel
    // ratio gives the size in points).
    void paint(QImage& image, const Frame& frame);

private:
    void paintMist(QImage& half, double w, double h, const Frame& frame, double t) const;
    void paintFlakes(QPainter& painter, double w, double h, const Frame& frame, double t, bool keys) const;
    void applyGrain(QImage& image) const;

    std::array<QPainterPath, 3> flakePaths_;
    std::vector<std::uint8_t> overlay_; // b * 256 + s -> blended byte
    QImage half_;
};

} // namespace quillet
