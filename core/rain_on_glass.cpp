/*
 * Models rain as pure functions of a seed and a time. makeDrops scatters the drops; trail draws
 * each one's behaviour and slide from its own seed; keyframes turns the slide into a repeating
 * loop of fall, cling, slide and gap. pose then reads that loop at a moment, or a plain fade loop
 * when it is given no cycle. Every random value comes from Generator in a fixed order of calls, so
 * adding, removing or moving a draw changes all that follow it for the same seed.
 */
#include "core/rain_on_glass.h"

#include "core/unit_bezier.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillet {

namespace {

constexpr std::int64_t kModulus = 2147483647; // 2^31 − 1
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kMixer = 0xBF58476D1CE4E5B9ull;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The integer nearest to v, halves away from zero.
double nearest(double v) { return std::round(v); }

// Keeps the top 31 bits and maps them to 1 through 2147483645, a range the Generator takes as its
// state unchanged.
std::int64_t hashSeed(std::uint64_t h) { return std::int64_t((h >> 33) % 2147483645ull) + 1; }

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }

} // namespace

// The generator --------------------------------------------------------------

RainOnGlass::Generator::Generator(std::int64_t seed)
{
    // Brings any seed, negative ones too, into 1 through 2^31 - 2. A state of 0 would stay 0 under
    // multiplication: seed 0 becomes 2147483646, and -5 becomes 2147483641.
    std::int64_t m = seed % (kModulus - 1);
    if (m <= 0)
        m += kModulus - 1;
    state_ = m;
}

double RainOnGlass::Generator::next()
{
    // The product stays below 2^46, so it fits in 64 bits. The modulus is prime, so the state
    // never becomes 0 and the result lies strictly between 0 and 1.
    state_ = state_ * 16807 % kModulus;
    return double(state_) / 2147483647.0;
}

// Timing curves ---------------------------------------------------------------

double RainOnGlass::easeValue(Ease curve, double x)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    switch (curve) {
    case Ease::linear:
        return x;
    case Ease::easeOut:
        return UnitBezier::easeOut().value(x);
    case Ease::easeInOut:
        return UnitBezier::easeInEaseOut().value(x);
    case Ease::slide:
        return UnitBezier {0.6, 0, 0.9, 0.6}.value(x);
    case Ease::fall:
        // The curve (1/3, 0) (2/3, 1/3) is exactly the free fall.
        return x * x;
    }
    return x;
}

// Shapes ----------------------------------------------------------------------

RainOnGlass::DropShape RainOnGlass::DropShape::make(std::int64_t seed, double size)
{
    // Seeded apart from trail, which uses the drop's seed as it is, so shape and motion do not
    // share their numbers.
    Generator g(seed ^ 0x5DEECE66);
    // 0 for a drop of 4 points, 1 from 26 up. Larger drops are taller, widest lower down and
    // flatter below: size 15 gives t = 0.5 and an aspect of 1.16, before a random change of -0.05
    // to +0.08.
    const double t = clamp01((size - 4) / 22);
    DropShape shape;
    shape.aspect = 1 + 0.32 * t + (g.next() * 0.13 - 0.05);
    shape.widest = 0.52 + (0.62 - 0.52) * t + (g.next() * 0.06 - 0.03);
    shape.flatness = 2 + (2.6 - 2) * t + g.next() * 0.3;
    shape.lean = g.next() * 0.1 - 0.05;
    // Lumps reach at most 2.4% of the radius on the smallest drops and 6% on the largest. Dividing
    // by the root of i halves the limit for the fourth wave, so the finer waves are weaker.
    const double a = (t * 0.6 + 0.4) * 0.06;
    for (int i = 1; i <= 4; ++i) {
        shape.lumps.push_back(a * g.next() / std::sqrt(double(i)));
        shape.turns.push_back(g.next() * kTwoPi);
    }
    return shape;
}

// Samples the shape by angle around its widest row, in units of the drop's width, stretches the
// samples to fill `rect`, and joins them with cubics into a closed curve.
RainOnGlass::Outline RainOnGlass::outline(const DropShape& shape, const Rect& rect)
{
    Outline out;
    out.points.reserve(kOutlinePoints);
    const double top = shape.widest * shape.aspect;
    const double below = (1 - shape.widest) * shape.aspect;
    for (int i = 0; i < kOutlinePoints; ++i) {
        const double theta = i * kTwoPi / kOutlinePoints;
        const double s = std::sin(theta);
        const double c = std::cos(theta);
        double rho;
        // Angle 0 points up. The upper half is an ellipse and the lower a superellipse; both give
        // a radius of 0.5 at the sides, so they meet without a step.
        if (c >= 0) {
            rho = 1 / std::sqrt((2 * s) * (2 * s) + (c / top) * (c / top));
        } else {
            const double p = shape.flatness;
            rho = 1 / std::pow(std::pow(std::abs(2 * s), p) + std::pow(std::abs(c) / below, p), 1 / p);
        }
        // The waves run 2, 3, 4 and 5 times round. Whole numbers are needed for the outline to
        // meet itself at the end.
        for (std::size_t j = 0; j < shape.lumps.size() && j < shape.turns.size(); ++j)
            rho *= shape.lumps[j] * std::cos(double(j + 2) * theta + shape.turns[j]) + 1;
        const double y = -c * rho;
        // A shear that is 0 at the top of the plain shape and reaches the full lean at its bottom.
        const double x = s * rho + shape.lean * (top + y) / shape.aspect;
        out.points.push_back({x, y});
    }
    double minX = out.points[0].x, maxX = minX, minY = out.points[0].y, maxY = minY;
    for (const Point& p : out.points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Lumps and lean change the extent, so it is measured and scaled back to the frame exactly.
    // The lower bound prevents a division by zero.
    const double spanX = std::max(maxX - minX, 1e-9);
    const double spanY = std::max(maxY - minY, 1e-9);
    for (Point& p : out.points)
        p = {rect.minX + (p.x - minX) / spanX * rect.width, rect.minY + (p.y - minY) / spanY * rect.height};

    const int n = kOutlinePoints;
    // Wraps in both directions, so -1 is the last point; adding n is needed because % keeps the
    // sign of a negative k.
    const auto at = [&](int k) { return out.points[std::size_t(((k % n) + n) % n)]; };
    out.cubics.reserve(std::size_t(n));
    for (int m = 0; m < n; ++m) {
        const Point before = at(m - 1), here = at(m), next = at(m + 1), after = at(m + 2);
        // Control points lie a sixth of the way along the chord between a point's neighbours
        // (Catmull-Rom as Bézier), so adjoining cubics share a tangent. Each starts where the last
        // one ended, the first at points[0].
        out.cubics.push_back({{here.x + (next.x - before.x) / 6, here.y + (next.y - before.y) / 6},
            {next.x - (after.x - here.x) / 6, next.y - (after.y - here.y) / 6}, next});
    }
    return out;
}

// Drops -----------------------------------------------------------------------

std::int64_t RainOnGlass::screenSeed(std::uint32_t displayID, bool builtIn)
{
    if (builtIn)
        return 7;
    // The 1 is added so that display 0 does not make the product 0.
    return hashSeed((std::uint64_t(displayID) + 1) * kGolden);
}

bool RainOnGlass::isBuiltInOutput(std::string_view name)
{
    // Compares the beginning only, with case: "eDP-1" matches. A name shorter than the prefix is
    // simply unequal.
    for (std::string_view prefix : {"eDP", "LVDS", "DSI"})
        if (name.substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

std::vector<RainOnGlass::Drop> RainOnGlass::makeDrops(std::int64_t seed, double width, double height)
{
    // NaN, infinite and negative sizes count as 0; the count below then falls to its minimum of
    // 36.
    width = std::max(0.0, finiteOrZero(width));
    height = std::max(0.0, finiteOrZero(height));
    Generator g(seed);
    // The number of drops follows the area: 1920 by 1080 gives 100.55, so 101 drops.
    const int count = int(std::clamp(nearest(width * height / 1484784 * 72), 36.0, 180.0));
    std::vector<Drop> drops;
    drops.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Drop drop;
        // Derived from the index and not drawn from g, so a drop's shape and slide do not depend
        // on how many numbers were drawn before it.
        drop.ownSeed = hashSeed(std::uint64_t(seed) * kGolden + std::uint64_t(i + 1) * kMixer);
        // The power favours small drops between 4 and 26 points: a draw of 0.5 gives 8.2, not 15.
        const double size = std::pow(g.next(), 2.4) * 22 + 4;
        drop.shape = DropShape::make(drop.ownSeed, size);
        // 26 is the largest width, so a drop stays inside the right edge if the screen is at least
        // that wide. The top edge falls between 40 and height - 62; on a screen under 102 points
        // high it is always 40.
        const double x = nearest(std::max(width - 26, 0.0) * g.next());
        const double y = nearest(std::max(height - 102, 0.0) * g.next() + 40);
        drop.firstFall = g.next() * 4;
        drop.stickFor = g.next() * 3 + 1.5;
        drop.gapAfter = g.next() * 2.5 + 0.5;
        drop.frame = {x, y, size, size * drop.shape.aspect};
        drops.push_back(std::move(drop));
    }
    return drops;
}

// Walks the shares, adding them up until the sum passes r. At width 10 with r = 0.5 the sums are
// 0.1, 0.45 and 0.9, so the third case is chosen.
RainOnGlass::Behaviour RainOnGlass::pick(double width, double r)
{
    std::array<double, 4> shares;
    if (width < 7)
        shares = {0.75, 0.25, 0, 0};
    else if (width < 13)
        shares = {0.1, 0.35, 0.45, 0.1};
    else
        shares = {0, 0.2, 0.35, 0.45};
    const auto cases = allCases<Behaviour>();
    double sum = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        // Cases without a share are skipped, so if rounding leaves the sum at or below r, the
        // fallback is still one this width may have.
        if (shares[i] <= 0)
            continue;
        last = i;
        sum += shares[i];
        if (sum > r)
            return cases[i];
    }
    return cases[last];
}

// The least and greatest sideways wander as a share of the drop's width. An upper value of 0 makes
// trail skip the waves along with their random draws.
std::pair<double, double> RainOnGlass::wanderShare(Behaviour behaviour)
{
    switch (behaviour) {
    case Behaviour::stays:
        return {0, 0};
    case Behaviour::creeps:
        return {0.15, 0.4};
    case Behaviour::stopsAndStarts:
        return {0.25, 0.6};
    case Behaviour::letsGo:
        return {0.05, 0.12};
    }
    return {0, 0};
}

// Slides ----------------------------------------------------------------------

void RainOnGlass::Slide::append(double time, double depth, double size, double opacity)
{
    times.push_back(time);
    depths.push_back(depth);
    sizes.push_back(size);
    opacities.push_back(opacity);
}

// Changes size and opacity where the drop stands, on a smooth curve that starts and ends level.
// There is at least one entry, so the end values are reached even for a duration of 0.
void RainOnGlass::Slide::fade(double duration, double size, double opacity)
{
    const double t0 = lastTime(), d0 = lastDepth();
    const double s0 = sizes.empty() ? 1 : sizes.back();
    const double o0 = opacities.empty() ? 1 : opacities.back();
    const int n = std::max(1, int(std::ceil(duration * kEntriesPerSecond)));
    for (int i = 1; i <= n; ++i) {
        const double h = double(i) / n;
        const double e = h * h * (3 - 2 * h);
        append(t0 + duration * i / n, d0, s0 + (size - s0) * e, o0 + (opacity - o0) * e);
    }
}

// One entry with the same depth is enough, since readers interpolate between entries.
void RainOnGlass::Slide::pause(double seconds)
{
    append(lastTime() + seconds, lastDepth(), sizes.empty() ? 1 : sizes.back(),
        opacities.empty() ? 1 : opacities.back());
}

// Moves to `depth` with a ramp up, an even stretch and a ramp down, and asks `shape` for size and
// opacity at each depth. 100 points at speed 50 have cruise 2 and ramp 0.4, so 2.4 s in all: 10
// points speeding up, 80 even, 10 slowing down.
template <class Shape>
void RainOnGlass::Slide::ramped(double depth, double speed, Shape shape)
{
    const double d0 = lastDepth(), t0 = lastTime();
    const double dist = depth - d0;
    // Adds nothing when there is no way to go, so the slide keeps its last entry.
    if (dist <= 0 || speed <= 0)
        return;
    const double cruise = dist / speed;
    // A move shorter than 0.4 s at full speed has no even stretch and is all ramp.
    const double ramp = std::min(cruise, 0.4);
    const double total = cruise + ramp;
    const int n = std::max(1, int(std::ceil(total * kEntriesPerSecond)));
    for (int i = 1; i <= n; ++i) {
        const double tau = total * i / n;
        double moved;
        if (tau < ramp)
            moved = speed * tau * tau / (2 * ramp);
        else if (tau < cruise)
            moved = speed * ramp / 2 + speed * (tau - ramp);
        else
            moved = dist - speed * (total - tau) * (total - tau) / (2 * ramp);
        // Rounding must not carry a depth past either end: the depths have to rise steadily,
        // because interpolate also searches them as if they were times.
        const double d = d0 + std::clamp(moved, 0.0, dist);
        const auto [size, opacity] = shape(d);
        append(t0 + tau, d, size, opacity);
    }
}

// A drop that leaves the screen shrinks to 0.85 and stays opaque. Otherwise it shrinks to 0.25 at
// fadeEnd and fades out from fadeStart: with 150 and 200, at depth 175 the opacity is 0.5.
void RainOnGlass::Slide::creep(double depth, double speed, bool reachesEnd, double fadeEnd, double fadeStart)
{
    ramped(depth, speed, [&](double d) -> std::pair<double, double> {
        if (reachesEnd)
            return {1 - (1 - 0.85) * d / fadeEnd, 1};
        return {1 - 0.75 * d / fadeEnd, std::min((fadeEnd - d) / (fadeEnd - fadeStart), 1.0)};
    });
}

// The size follows the whole route, `total`, and not this step, so it continues without a jump
// from one step to the next.
void RainOnGlass::Slide::step(double depth, double speed, double total)
{
    ramped(depth, speed, [&](double d) -> std::pair<double, double> { return {1 - (1 - 0.85) * d / total, 1}; });
}

void RainOnGlass::Slide::letGo(double depth, double acceleration, double total)
{
    const double d0 = lastDepth(), t0 = lastTime();
    const double dist = depth - d0;
    if (dist <= 0 || acceleration <= 0)
        return;
    // Constant acceleration until kTopSpeed, then even speed. tTop and dTop are when and how far
    // down that happens; a shorter way never gets there, so 45 points at an acceleration of 1000
    // take 0.3 s.
    const double tTop = kTopSpeed / acceleration;
    const double dTop = tTop * kTopSpeed / 2;
    const double duration = dist <= dTop ? std::sqrt(2 * dist / acceleration) : tTop + (dist - dTop) / kTopSpeed;
    const int n = std::max(1, int(std::ceil(duration * kEntriesPerSecond)));
    for (int i = 1; i <= n; ++i) {
        const double tau = duration * i / n;
        const double moved = tau < tTop ? acceleration * tau * tau / 2 : dTop + (tau - tTop) * kTopSpeed;
        const double d = d0 + std::min(moved, dist);
        // Begins at 1.15, which is why trail sets the slide's first size to the same value.
        append(t0 + tau, d, 1.15 + (0.85 - 1.15) * d / total, 1);
    }
}

// Trails and loops ------------------------------------------------------------

RainOnGlass::Trail RainOnGlass::trail(const Drop& drop, double screenHeight)
{
    Generator g(drop.ownSeed);
    Trail trail;
    const double w = drop.frame.width;
    const double t = clamp01((w - 4) / 22);
    // The way from the drop's top edge to 5 points below the screen, at which the drop is out of
    // sight.
    const double reach = screenHeight - drop.frame.minY + 5;

    trail.behaviour = pick(w, g.next());
    trail.life = g.next() * 2 + 3;
    // 1 to 2 seconds longer than life, so the cleared band outlasts the film inside it.
    trail.clearFor = trail.life + g.next() + 1;
    trail.filmShare = 0.35 + (0.5 - 0.35) * g.next();
    trail.waveLength = g.next() * 100 + 60;
    trail.wavePhase = g.next() * kTwoPi;
    const double k = 0.8 + (1.2 - 0.8) * g.next();

    const auto [low, high] = wanderShare(trail.behaviour);
    if (high > 0) {
        const double budget = w * (low + g.next() * (high - low));
        const double l1 = g.next() * 180 + 140;
        // A wave's steepest slope is 2π * size / length. The two caps hold it to 0.14 and 0.06, so
        // together the path never leans more than 0.2 sideways per point down. The budget is split
        // 70 to 30 in the same way.
        double s1 = std::min(l1 * 0.2 / kTwoPi * 0.7, 0.7 * budget);
        if (g.next() < 0.5)
            s1 = -s1;
        const double t1 = g.next() * kTwoPi;
        const double l2 = g.next() * 70 + 60;
        double s2 = std::min(l2 * 0.2 / kTwoPi * 0.3, 0.3 * budget);
        if (g.next() < 0.5)
            s2 = -s2;
        const double t2 = g.next() * kTwoPi;
        trail.wander = {{s1, s2}, {l1, l2}, {t1, t2}};
    }

    Slide& slide = trail.slide;
    // Each slide opens with an entry at time 0 and depth 0, the starting point for the next move
    // and for interpolation.
    slide.times = {0};
    slide.depths = {0};
    slide.sizes = {1};
    slide.opacities = {1};
    trail.cling = drop.stickFor;
    trail.startSize = 1;

    switch (trail.behaviour) {
    case Behaviour::stays: {
        trail.cling = drop.stickFor * 2.5 + g.next() * 4;
        slide.fade(g.next() + 1.5, 0.55, 0);
        break;
    }
    case Behaviour::creeps: {
        // Goes 140 to 520 points down, or off the screen if that is nearer; in the latter case
        // reach <= depth holds and the drop does not fade.
        const double depth = std::min(reach, g.next() * 380 + 140);
        slide.creep(depth, (t * 36 + 14) * k, reach <= depth, depth, 0.75 * depth);
        break;
    }
    case Behaviour::stopsAndStarts: {
        if (reach <= 0)
            break;
        const double speed = (t * 110 + 45) * k;
        double target = 0;
        while (true) {
            // Advances by 25 to 110 points a turn. The minimum sets the target to exactly `reach`
            // in the end, so the loop stops.
            target = std::min(reach, target + g.next() * 85 + 25);
            slide.step(target, speed, reach);
            if (target >= reach)
                break;
            slide.pause(g.next() * 1.35 + 0.25);
        }
        break;
    }
    case Behaviour::letsGo: {
        slide.sizes[0] = 1.15;
        // keyframes gives this size to the moment the cling ends, so the drop swells from 1 to
        // 1.15 before it lets go.
        trail.startSize = 1.15;
        trail.cling = drop.stickFor + g.next() * 2.5 + 1.5;
        const double acceleration = k * (g.next() * 700 + 700);
        slide.letGo(reach, acceleration, reach);
        break;
    }
    }
    return trail;
}

// Strings the parts together in seconds, holds the last pose through the gap, and divides the
// times by the length at the end, because loopPhase delivers a share of the loop.
RainOnGlass::Cycle RainOnGlass::keyframes(const Drop& drop, double screenHeight)
{
    Cycle cycle;
    cycle.trail = trail(drop, screenHeight);
    const Trail& tr = cycle.trail;
    const Slide& slide = tr.slide;
    // The fall starts with the drop's bottom edge 5 points above the screen and lasts as long as
    // free fall over that way.
    const double above = drop.frame.maxY() + 5;
    const double fall = std::sqrt(2 * above / kFallAcceleration);

    std::vector<double> times;
    std::array<std::vector<double>, 5> channels; // offset, across, scaleX, scaleY, opacity
    const auto add = [&](double time, double offset, double across, double sx, double sy, double opacity) {
        times.push_back(time);
        channels[0].push_back(offset);
        channels[1].push_back(across);
        channels[2].push_back(sx);
        channels[3].push_back(sy);
        channels[4].push_back(opacity);
    };
    add(0, -above, 0, 1, 1, 1);
    add(fall, 0, 0, 1, 1, 1);
    add(tr.cling + fall, 0, 0, tr.startSize, tr.startSize, 1);
    // Entry 0 is left out: it is the same moment as the end of the cling added above.
    for (std::size_t i = 1; i < slide.times.size(); ++i) {
        const double depth = slide.depths[i];
        // Speed as a share of 120 points a second; it stretches the drop by up to 12% and narrows
        // it by up to 8%. At 60, k is 0.5 and the scales are 0.96 and 1.06 times the size.
        const double speed
            = (depth - slide.depths[i - 1]) / std::max(slide.times[i] - slide.times[i - 1], 1e-9) / 120;
        const double k = std::min(speed, 1.0);
        add(tr.cling + fall + slide.times[i], depth, wanderOffset(tr, depth).x, (1 - 0.08 * k) * slide.sizes[i],
            (1 + 0.12 * k) * slide.sizes[i], slide.opacities[i]);
    }
    // The trail's top needs clearFor seconds after the stop to reach the head. A shorter gap would
    // start the next slide while the old trail still showed.
    const double gap = tr.moves() && drop.gapAfter <= tr.clearFor + 0.1 ? tr.clearFor + 0.1 : drop.gapAfter;
    cycle.length = tr.cling + fall + slide.lastTime() + gap;
    add(cycle.length, channels[0].back(), channels[1].back(), channels[2].back(), channels[3].back(),
        channels[4].back());

    for (double& time : times)
        time /= cycle.length;
    // One curve per interval, so one fewer than the times; the first interval is the fall from
    // above.
    std::vector<Ease> curves(times.size() - 1, Ease::linear);
    curves[0] = Ease::fall;
    Keyframes* targets[5] = {&cycle.offset, &cycle.across, &cycle.scaleX, &cycle.scaleY, &cycle.opacity};
    for (std::size_t c = 0; c < 5; ++c)
        *targets[c] = {times, std::move(channels[c]), curves};
    cycle.slideStart = tr.cling + fall;
    return cycle;
}

RainOnGlass::FadeLoop RainOnGlass::fadeKeyframes(const Drop& drop)
{
    // Fades in for 0.8 s, stays for stickFor, fades out for 0.8 s and stays hidden for the gap.
    // With 3 and 1.4 the length is 6 and the times are 0, 0.133, 0.633, 0.767 and 1.
    const double length = drop.stickFor + 1.6 + drop.gapAfter;
    FadeLoop loop;
    loop.length = length;
    loop.opacity.times = {0, 0.8 / length, (drop.stickFor + 0.8) / length, (drop.stickFor + 1.6) / length, 1};
    loop.opacity.values = {0, 1, 1, 0, 0};
    loop.opacity.curves = {Ease::easeInOut, Ease::linear, Ease::easeInOut, Ease::linear};
    return loop;
}

// Holds the end values outside the range and finds the interval by halving. An interval without a
// curve of its own is linear.
double RainOnGlass::Keyframes::at(double p) const
{
    if (times.empty() || values.empty())
        return 0;
    if (p <= times.front())
        return values.front();
    if (p > times.back())
        return values.back();
    std::size_t lo = 0, hi = times.size() - 1;
    // The first index j ≥ 1 whose time is at or after p.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (times[mid] >= p)
            hi = mid;
        else
            lo = mid;
    }
    const std::size_t j = hi;
    const double span = times[j] - times[j - 1];
    // Two keyframes at the same time jump straight to the later value.
    const double f = span > 0 ? (p - times[j - 1]) / span : 1;
    const Ease curve = j - 1 < curves.size() ? curves[j - 1] : Ease::linear;
    return values[j - 1] + (values[j] - values[j - 1]) * easeValue(curve, f);
}

double RainOnGlass::loopPhase(double t, double begin, double length)
{
    const double tau = t - begin;
    // Before the first fall the phase is 0, the loop's start, where a drop is above the screen or
    // fully faded. The negated tests send NaN there as well.
    if (!(tau > 0) || !(length > 0))
        return 0;
    // With a length of 5, 11 seconds make 2.2 loops and a phase of 0.2.
    const double q = tau / length;
    const double p = q - std::floor(q);
    // A whole number of loops in, give or take rounding, is a loop's start.
    return p > 1 - 1e-9 ? 0 : p;
}

RainOnGlass::Pose RainOnGlass::pose(const Drop& drop, const Cycle* cycle, double t)
{
    if (cycle) {
        const double p = loopPhase(t, drop.firstFall, cycle->length);
        return {cycle->offset.at(p), cycle->opacity.at(p), cycle->across.at(p), cycle->scaleX.at(p),
            cycle->scaleY.at(p)};
    }
    const FadeLoop loop = fadeKeyframes(drop);
    return {0, loop.opacity.at(loopPhase(t, drop.firstFall, loop.length)), 0, 1, 1};
}

std::optional<RainOnGlass::TrailPose> RainOnGlass::trailPose(const Drop& drop, const Cycle& cycle, double t)
{
    const Slide& slide = cycle.trail.slide;
    const double begin = drop.firstFall + cycle.slideStart;
    if (!cycle.trail.moves() || t < begin || !(cycle.length > 0))
        return std::nullopt;
    const double q = std::fmod(t - begin, cycle.length);
    const auto depth = [&](double at) { return interpolateSorted(slide.depths, slide.times, at); };
    return TrailPose {depth(q), depth(q - cycle.trail.life), depth(q - cycle.trail.clearFor)};
}

RainOnGlass::Point RainOnGlass::wanderOffset(const Trail& trail, double y)
{
    const Wander& w = trail.wander;
    double x = 0;
    // Subtracting each wave's value at depth 0 makes the path begin at x = 0, so the drop does not
    // jump aside as it starts to slide.
    for (std::size_t i = 0; i < w.sizes.size() && i < w.lengths.size() && i < w.turns.size(); ++i)
        x += w.sizes[i] * (std::sin(kTwoPi * y / w.lengths[i] + w.turns[i]) - std::sin(w.turns[i]));
    return {x, y};
}

// Scans from the front and takes the first interval that reaches t, so among equal times the
// earliest entry counts. That matters when depths are passed as times, since a pause repeats its
// depth.
double RainOnGlass::interpolate(const std::vector<double>& times, const std::vector<double>& values, double t)
{
    const std::size_t n = std::min(times.size(), values.size());
    if (n == 0)
        return 0;
    if (t <= 0)
        return values[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (t <= times[i]) {
            const double span = times[i] - times[i - 1];
            const double f = span > 0 ? (t - times[i - 1]) / span : 1;
            return values[i - 1] + f * (values[i] - values[i - 1]);
        }
    }
    return values[n - 1];
}

// Takes the values first and the times second, the reverse of interpolate; both are vectors of
// double, so a swap compiles. It searches by halving, needs rising times, and among equal times
// uses the last entry.
double RainOnGlass::interpolateSorted(const std::vector<double>& values, const std::vector<double>& times, double t)
{
    const std::size_t n = std::min(times.size(), values.size());
    if (n == 0)
        return 0;
    if (t <= 0)
        return values[0];
    if (t >= times[n - 1])
        return values[n - 1];
    std::size_t lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (t >= times[mid])
            lo = mid;
        else
            hi = mid;
    }
    const double span = times[hi] - times[lo];
    const double f = span > 0 ? (t - times[lo]) / span : 1;
    return values[lo] + f * (values[hi] - values[lo]);
}

// Samples the stretch between tail and head, with the tail `lag` seconds behind. It runs for lag +
// f seconds, so the tail has time to reach the depth at which the head stopped.
RainOnGlass::WindowFrames RainOnGlass::windowFrames(
    const Trail& trail, double lag, double headOffset, double top, double bottom, double loop)
{
    const Slide& slide = trail.slide;
    const double f = slide.lastTime();
    const double span = lag + f;
    const int n = std::max(1, int(std::ceil(span * kWindowFramesPerSecond)));
    const auto depth = [&](double at) { return interpolateSorted(slide.depths, slide.times, at); };
    WindowFrames frames;
    for (int i = 0; i <= n; ++i) {
        const double tau = span * i / n;
        const double head = tau < f ? depth(tau) - headOffset : slide.lastDepth();
        double tail = depth(tau - lag);
        // With `top` above the anchor this works out as 2 * tail + top, so the window opens at
        // `top` and joins the true tail at depth -top. For top = -10, tails of 0, 5 and 10 become
        // -10, 0 and 10.
        if (top < 0 && tail < -top)
            tail = tail + top * (tail / top + 1);
        const double visibleTop = std::min(std::max(tail, top), bottom);
        // The lower edge is never above the upper one, so a tail past the head gives an empty
        // window and not a reversed one.
        const double visibleBottom = std::min(std::max(head, visibleTop), bottom);
        frames.times.push_back(tau / loop);
        frames.tops.push_back(visibleTop);
        frames.bottoms.push_back(visibleBottom);
    }
    // Holds the last frame until the loop ends.
    if (loop > span) {
        frames.times.push_back(1);
        frames.tops.push_back(frames.tops.back());
        frames.bottoms.push_back(frames.bottoms.back());
    }
    return frames;
}

// Finds the interval once and uses it for both edges. Outside the range it gives the first or last
// frame, and without frames an empty window.
RainOnGlass::Window RainOnGlass::windowAt(const WindowFrames& frames, double p)
{
    const std::size_t n = std::min({frames.times.size(), frames.tops.size(), frames.bottoms.size()});
    if (n == 0)
        return {};
    if (p <= frames.times[0])
        return {frames.tops[0], frames.bottoms[0]};
    if (p >= frames.times[n - 1])
        return {frames.tops[n - 1], frames.bottoms[n - 1]};
    std::size_t lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (p >= frames.times[mid])
            lo = mid;
        else
            hi = mid;
    }
    const double span = frames.times[hi] - frames.times[lo];
    const double f = span > 0 ? (p - frames.times[lo]) / span : 1;
    return {frames.tops[lo] + f * (frames.tops[hi] - frames.tops[lo]),
        frames.bottoms[lo] + f * (frames.bottoms[hi] - frames.bottoms[lo])};
}

std::vector<RainOnGlass::Bead> RainOnGlass::mistSpecks()
{
    // A fixed seed, so each call returns the same pattern.
    Generator g(86);
    std::vector<RainOnGlass::Bead> beads;
    beads.reserve(197);
    for (int i = 0; i < 197; ++i) {
        const double x = g.next() * kMistTile;
        const double y = g.next() * kMistTile;
        const double r = g.next();
        // Squaring favours small specks between 0.6 and 2.4: a draw of 0.5 gives 1.05.
        beads.push_back({{x, y}, 0.6 + r * r * (2.4 - 0.6)});
    }
    return beads;
}

} // namespace quillet
