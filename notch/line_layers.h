// The focus line as retained painter layers: the faint track along the
// whole outline and the look's pale line grown to the focus fraction, kept
// in one cached still image at device pixels, and for the wick a flame at
// the tip. Applying a setup redoes only what changed. With a run the line
// glides on by itself; without one it is the drawn line, cut at the
// fraction. A new outline under a drawn line hides it for 0.4 s and fades
// it back in over 0.4 s.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSizeF>

#include <optional>
#include <vector>

#include "core/flame.h"
#include "core/line_colours.h"
#include "core/line_glide.h"
#include "core/outline_polyline.h"
#include "core/outline_track.h"
#include "core/stroke_end_motion.h"
#include "notch/island_shape.h"

class QPainter;

namespace quillet {

class LineLayers {
public:
    static constexpr double kTail = 40;
    static constexpr double kFaintAlpha = 0.14;
    static constexpr double kMorphDelay = 0.4;
    static constexpr double kMorphSeconds = 0.4;
    // Flicker and glide frames per second.
    static constexpr double kFlameFps = 15;
    static constexpr double kGlideFps = 20;
    static constexpr double kStepFps = 60;

    struct Setup {
        IslandShape outline;
        std::vector<LineColours::GradientStop> colours;
        LineColours::GradientStop faint {{1, 1, 1}, kFaintAlpha, 0};
        std::optional<Flame::Colours> flame;
        double lineWidth = 3;
        double trackWidth = 2;
        double scale = 1;
        // None: the drawn line, cut at `fraction`, with a flame at rest.
        std::optional<LineGlide::Run> run;
        double fraction = 0;
        bool operator==(const Setup&) const = default;
    };

    // Without `animates` every change lands at once: no morph, no step.
    void apply(const Setup& setup, QSizeF size, double now, bool animates = true);

    bool hasPaths() const { return !line_.points().empty(); }
    // How many times the still image was drawn whole, and how many times
    // the layers were made anew (widths or flame changed).
    int stillRedraws() const { return stillRedraws_; }
    int rebuilds() const { return rebuilds_; }
    // The stroke end along the line with tails, 0...1, at `now`.
    double strokeEnd(double now) const;
    double lineLength() const { return line_.length(); }
    // The morph's opacity of the whole drawing.
    double opacity(double now) const;
    // Where the flame stands at `now`; none without one.
    std::optional<Flame::Placement> flameAt(double now) const;

    // The next frame the line needs: growth by a quarter device pixel,
    // flicker, flame motion, the morph; none while it rests.
    std::optional<double> nextFrameAt(double now) const;
    // Brings the still image and flame to `now`; what must be repainted.
    QRegion advance(double now);
    // Paints the still image and the flame as of the last advance.
    void paint(QPainter& painter, double now) const;

    // The stroked outline with tails, for cutting a window to the drawing.
    const OutlinePolyline& line() const { return line_; }
    const OutlineTrack& baseTrack() const { return base_; }

private:
    void buildPaths();
    void redrawStill(double now);
    void updateStill(double from, double to);
    void startMotion(double now, bool animates);
    double flameFraction(double now) const;
    bool flameHidden(double now) const;
    QRectF flameBox(double now) const;

    std::optional<Setup> setup_;
    QSizeF size_;
    OutlinePolyline line_;
    OutlinePolyline track_;
    OutlineTrack base_;
    double body_ = 0;
    QImage still_;
    double stillEnd_ = -1; // grown length the still image shows
    int stillRedraws_ = 0;
    int rebuilds_ = 0;
    double lastAdvance_ = -1e300;
    StrokeEndMotion motion_;
    double began_ = 0;
    std::optional<double> morphFrom_;
    // The flame's own motion, in fractions of the base track.
    struct FlameMove {
        double from = 0;
        double to = 0;
        double begin = 0;
        double seconds = 0;
    };
    FlameMove flameMove_;
    std::optional<std::pair<double, bool>> flameLast_;
    QRectF flameShown_;
};

} // namespace quillet
