// The seeded rain on one screen: where the drops sit, what each outline looks
// like and how each drop moves over its loop (it falls on, clings, and then
// stays, creeps, slides in stops and starts, or lets go, leaving a trail).
// Shared by every rain drawing and its previews, so it draws nothing: the same
// seed and screen size always give the same rain. Points, y downward, seconds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/enum_names.h"
#include "core/screen_info.h"

namespace quillet {

struct RainOnGlass {
    RainOnGlass() = delete;

    // Park–Miller minimal standard: state × 16807 mod 2^31 − 1, in 64 bits.
    class Generator {
    public:
        // Any seed: its remainder by 2^31 − 2 (with the seed's sign), moved
        // into 1 … 2^31 − 2.
        explicit Generator(std::int64_t seed);
        // The next draw, in (0, 1).
        double next();
        std::int64_t state() const { return state_; }

    private:
        std::int64_t state_;
    };

    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point&) const = default;
    };

    // Cubic Bézier timing curves from (0, 0) to (1, 1); stored by position.
    enum class Ease : std::uint8_t { linear, easeOut, easeInOut, slide, fall };
    // 0 at or below 0, 1 at or above 1, else the curve's y at x.
    static double easeValue(Ease curve, double x);

    struct DropShape {
        double aspect = 1; // height ÷ width
        double widest = 0.5; // depth of the widest line, as a share of the height
        double flatness = 2; // exponent of the lower superellipse
        double lean = 0; // shear of the lower part, widths per height
        std::vector<double> lumps; // four bump amplitudes
        std::vector<double> turns; // their phases
        bool operator==(const DropShape&) const = default;

        static DropShape make(std::int64_t seed, double size);
    };

    // A closed curve: from `start`, one cubic per point to the next (the last
    // back to the start).
    struct Outline {
        struct Cubic {
            Point control1;
            Point control2;
            Point end;
            bool operator==(const Cubic&) const = default;
        };
        std::vector<Point> points; // 48, filling the rectangle
        std::vector<Cubic> cubics; // one per point, a closed Catmull-Rom spline
        bool operator==(const Outline&) const = default;
    };
    static Outline outline(const DropShape& shape, const Rect& rect);

    struct Drop {
        Rect frame; // width = the drop's size, height = size × aspect
        double firstFall = 0; // s from the show's start
        double stickFor = 0; // s it clings before it moves
        double gapAfter = 0; // s of rest at the end of each loop
        std::int64_t ownSeed = 1;
        DropShape shape;
        bool operator==(const Drop&) const = default;
    };

    // Times normalised to the loop, one value per time, one curve per segment.
    struct Keyframes {
        std::vector<double> times;
        std::vector<double> values;
        std::vector<Ease> curves;
        bool operator==(const Keyframes&) const = default;

        // The value at normalised time p: the first value up to the first
        // time, the last one after the last time.
        double at(double p) const;
    };

    enum class Behaviour { stays, creeps, stopsAndStarts, letsGo };
    // The first behaviour whose running share for a drop `width` wide exceeds r.
    static Behaviour pick(double width, double r);
    // The range of a trail's sideways wander, as shares of the drop's width.
    static std::pair<double, double> wanderShare(Behaviour behaviour);

    // Sine terms of a trail's sideways wander.
    struct Wander {
        std::vector<double> sizes; // points
        std::vector<double> lengths; // points of depth per wave
        std::vector<double> turns; // phases
        bool operator==(const Wander&) const = default;
    };

    // The sampled movement, from one entry at time 0 and depth 0.
    struct Slide {
        std::vector<double> times; // s since the slide began
        std::vector<double> depths; // points below the resting place
        std::vector<double> sizes;
        std::vector<double> opacities;
        bool operator==(const Slide&) const = default;

        static constexpr double kEntriesPerSecond = 60;

        // Shrinks and fades in place over `duration`.
        void fade(double duration, double size, double opacity);
        void pause(double seconds);
        // Ramped moves to `depth` at `speed` points a second.
        void creep(double depth, double speed, bool reachesEnd, double fadeEnd, double fadeStart);
        void step(double depth, double speed, double total);
        // Free fall up to 900 points a second.
        void letGo(double depth, double acceleration, double total);

        double lastDepth() const { return depths.empty() ? 0 : depths.back(); }
        double lastTime() const { return times.empty() ? 0 : times.back(); }

    private:
        template <class Shape>
        void ramped(double depth, double speed, Shape shape);
        void append(double time, double depth, double size, double opacity);
    };

    struct Trail {
        Behaviour behaviour = Behaviour::stays;
        Wander wander;
        Slide slide;
        double cling = 0; // s between landing and the slide
        double startSize = 1;
        double life = 0; // s a stretch of film lasts after the drop passed
        double clearFor = 0; // s the wiped path stays clear
        double filmShare = 0;
        double waveLength = 0;
        double wavePhase = 0;
        bool operator==(const Trail&) const = default;

        // The slide ends deeper than a point: there is a trail to draw.
        bool moves() const { return slide.lastDepth() > 1; }
    };

    // One loop of a drop; the channels share their times and curves.
    struct Cycle {
        double length = 0; // s
        Keyframes offset; // points added to y
        Keyframes across; // points added to x
        Keyframes scaleX;
        Keyframes scaleY;
        Keyframes opacity;
        double slideStart = 0; // s from the loop's start: cling plus the fall
        Trail trail;
        bool operator==(const Cycle&) const = default;
    };

    // The Reduce Motion loop: opacity alone.
    struct FadeLoop {
        Keyframes opacity;
        double length = 0;
        bool operator==(const FadeLoop&) const = default;
    };

    struct Pose {
        double offset = 0;
        double opacity = 0;
        double across = 0;
        double scaleX = 1;
        double scaleY = 1;
        bool operator==(const Pose&) const = default;
    };

    struct Bead {
        Point centre;
        double width = 0;
        bool operator==(const Bead&) const = default;
    };

    // The slice [top, bottom] of a trail picture shown at each moment of a loop.
    struct WindowFrames {
        std::vector<double> times; // normalised by the loop
        std::vector<double> tops;
        std::vector<double> bottoms;
        bool operator==(const WindowFrames&) const = default;
    };
    struct Window {
        double top = 0;
        double bottom = 0;
        bool operator==(const Window&) const = default;
    };

    // Where a trail's head, film top and clean-path top are at one moment.
    struct TrailPose {
        double head = 0;
        double filmTop = 0;
        double clearTop = 0;
        bool operator==(const TrailPose&) const = default;
    };

    // 7 on the built-in display, else a hash of the display's number.
    static std::int64_t screenSeed(std::uint32_t displayID, bool builtIn);
    // A laptop's own panel, by the name X11 gives its output.
    static bool isBuiltInOutput(std::string_view outputName);

    static std::vector<Drop> makeDrops(std::int64_t seed, double width, double height);
    static Trail trail(const Drop& drop, double screenHeight);
    static Cycle keyframes(const Drop& drop, double screenHeight);
    static FadeLoop fadeKeyframes(const Drop& drop);
    // At t seconds since the show's start; without a cycle, the fade loop's.
    static Pose pose(const Drop& drop, const Cycle* cycle, double t);
    static std::optional<TrailPose> trailPose(const Drop& drop, const Cycle& cycle, double t);
    // The phase 0 … 1 of a loop begun `begin` seconds into the show; 0 before it.
    static double loopPhase(double t, double begin, double length);

    // The point (sideways offset, y) of the trail's path at depth y.
    static Point wanderOffset(const Trail& trail, double y);
    // Linear, by scanning / by bisection; the same value for sorted times.
    static double interpolate(const std::vector<double>& times, const std::vector<double>& values, double t);
    static double interpolateSorted(const std::vector<double>& values, const std::vector<double>& times, double t);

    static WindowFrames windowFrames(
        const Trail& trail, double lag, double headOffset, double top, double bottom, double loop);
    // The window at phase p of the loop, linear between frames.
    static Window windowAt(const WindowFrames& frames, double p);

    // The 197 specks of the 256-point mist tile.
    static std::vector<Bead> mistSpecks();

    static constexpr int kOutlinePoints = 48;
    static constexpr double kMistTile = 256;
    static constexpr double kFallAcceleration = 1600; // points/s²
    static constexpr double kTopSpeed = 900; // points/s
    static constexpr double kWindowFramesPerSecond = 30;
};

template <>
struct EnumNames<RainOnGlass::Behaviour> {
    using B = RainOnGlass::Behaviour;
    static constexpr std::array<std::pair<B, std::string_view>, 4> cases {{
        {B::stays, "stays"},
        {B::creeps, "creeps"},
        {B::stopsAndStarts, "stopsAndStarts"},
        {B::letsGo, "letsGo"},
    }};
};

} // namespace quillet
