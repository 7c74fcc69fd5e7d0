// The drawn Esc key cap of the cover's Esc row: 54 x 32 points on every
// screen, a dark base 3 points below a gradient face, a 1-point rim and the
// label "esc". Draws from its field alone.
#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace quillet {

struct BreakCoverFonts;

struct BreakCoverEscKey {
    static constexpr double kWidth = 54;
    static constexpr double kHeight = 32;
    static constexpr double kRadius = 7;
    static constexpr double kBaseDrop = 3;
    static constexpr double kRimWidth = 1;

    bool increaseContrast = false;

    static QSizeF size() { return {kWidth, kHeight}; }
    // The cap's shape in `frame` (54 x 32): also what takes clicks.
    static QPainterPath shape(const QRectF& frame);
    // Draws the cap in `frame` with the words' fonts, the label in the
    // callout text style; the base reaches kBaseDrop below the frame.
    void paint(QPainter& painter, const QRectF& frame, const BreakCoverFonts& fonts) const;
};

} // namespace quillet
