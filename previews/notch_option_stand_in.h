// What a focus-line look or a companion option shows until the island's own
// pictures of them take its place: the timer pictures' backdrop with a small
// island, and the look's line around it (growing while it moves) or the
// focus tone's briefcase in the island's left ear.
#pragma once

#include <QRectF>

#include "core/companion.h"
#include "core/outline_look.h"

class QPainter;

namespace quillet {

struct NotchOptionStandIn {
    // Seconds for the line to grow once around and rest before it starts
    // over; a still line is full.
    static constexpr double kLineCycle = 7;
    static constexpr double kLineGrowth = 6;

    // The share of the line drawn after `seconds` of moving; 0...1, and 0 for
    // a time that is not a number.
    static double lineFraction(double seconds);

    // The vertical backdrop gradient of the timer pictures; also the line
    // thumbnail's whole picture.
    static void paintBackdrop(QPainter& painter, const QRectF& picture);
    // Nothing for a picture under a device pixel either way.
    static void paintLine(QPainter& painter, const QRectF& picture, OutlineLook look, double fraction);
    static void paintCompanion(QPainter& painter, const QRectF& picture, Companion companion);
};

} // namespace quillet
