// The island of the sample notch at one moment of a timer cycle: the focus
// line (in a focus, with a look), the closed island filled black over it
// and the ear row, the left ear's symbol or companion and the right ear's
// text. Standing alone it draws its own backdrop and rounded corners. A
// painter object drawn with the notch's own outline, line and companion
// drawings; its owner keeps it and repaints it while it animates.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

#include "core/companion.h"
#include "core/display_options.h"
#include "core/notch_geometry.h"
#include "core/notch_light.h"
#include "core/notch_moment.h"
#include "core/outline_look.h"
#include "notch/island_shape.h"
#include "notch/outline_look_view.h"
#include "timer/day_progress.h"

class QPainter;

namespace quillet {

class CompanionView;

class NotchMomentPicture {
public:
    // What to draw.
    struct State {
        NotchMoment moment = NotchMoment::focus;
        double progress = 0; // how far the moment has run, 0...1
        std::optional<OutlineLook> line;
        std::optional<Companion> companion;
        bool isLive = false;
        bool standsAlone = false;
        DayProgress day {3, 8};
        bool operator==(const State&) const = default;
    };

    // What the owner knows at a paint: the notch drawings' clock (seconds,
    // the one their pulse and companions run on) and the display options.
    struct Now {
        double seconds = 0;
        DisplayOptions display;
    };

    static constexpr QColor kBackdropTop {94, 88, 111};
    static constexpr QColor kBackdropBottom {65, 60, 82};
    static constexpr double kCompanionSide = 16;

    NotchMomentPicture();
    ~NotchMomentPicture();
    NotchMomentPicture(NotchMomentPicture&&) noexcept;
    NotchMomentPicture& operator=(NotchMomentPicture&&) noexcept;

    // The picture's own size, 398.6 x 58 points for the sample notch.
    static QSizeF size();
    static QColor toneColor(NotchLight::Tone tone);
    static IslandShape outline();
    static bool animates(const State& state, const DisplayOptions& display)
    {
        return state.isLive && !display.reduceMotion;
    }
    // The focus line is drawn in a focus only, and only with a look.
    static bool showsLine(const State& state) { return state.moment == NotchMoment::focus && state.line.has_value(); }

    // The timer pictures' vertical gradient over `rect`.
    static void paintBackdrop(QPainter& painter, const QRectF& rect);

    // Draws the picture at its own size centred in `rect`, clipped to its
    // frame. The painter's state is left as found.
    void paint(QPainter& painter, const QRectF& rect, const State& state, const Now& now);

    // The line's drawing as last painted; none while no line shows.
    const OutlineLookView* lineView() const { return lineShown_ ? &line_ : nullptr; }

private:
    void paintLine(QPainter& painter, const State& state, const Now& now, double scale);
    void paintEars(QPainter& painter, const QRectF& frame, const State& state, const Now& now);

    OutlineLookView line_;
    std::optional<OutlineLookView::Setup> lineSetup_;
    bool lineShown_ = false;
    std::unique_ptr<CompanionView> companion_;
};

} // namespace quillet
