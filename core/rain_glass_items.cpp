/*
 * Turns the shared rain model into GPU records in three steps that run in order. makeGlassItems
 * does the costly work once, building each drop's loop and the constant half of its trail.
 * glassFrame then only looks those up at time t, skips what is out of sight and writes the
 * records. glassGrid takes these records, asks box for the area of each, and sorts their indices
 * into cells. No state is kept between calls, so equal input gives equal records.
 */
#include "core/rain_glass_items.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillet {

namespace {

using R = RainOnGlass;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Copies at most N values and leaves the rest at `missing`. Wave lengths are padded with 1 rather
// than 0 because the wander formula divides by them; an absent wave then has size 0 and a length
// that can be divided by.
template <std::size_t N>
std::array<float, N> firstOf(const std::vector<double>& values, float missing)
{
    std::array<float, N> out;
    out.fill(missing);
    for (std::size_t i = 0; i < N && i < values.size(); ++i)
        out[i] = float(values[i]);
    return out;
}

// floor(v / c) as a cell index, kept within a range where ints are safe.
int cellOf(double v, double c)
{
    // Floor, not truncation: -5 / 32 has to give cell -1, or a box that ends left of the surface
    // would be listed in column 0.
    const double f = std::floor(v / c);
    // Negated so that NaN lands here too; converting NaN to int is undefined.
    if (!(f > -1e6))
        return -1000000;
    return int(std::min(f, 1e6));
}

// The clipped range of cells one entry covers, with all four bounds inclusive.
struct Span {
    std::uint32_t entry;
    int left, right, top, bottom;
};

} // namespace

std::vector<RainGlassItems::GlassItem> RainGlassItems::makeGlassItems(
    const std::vector<R::Drop>& drops, bool still, double screenHeight)
{
    std::vector<GlassItem> items;
    items.reserve(drops.size());
    for (const R::Drop& drop : drops) {
        GlassItem item;
        item.drop = drop;
        // A stream of its own: RainOnGlass::trail seeds its generator with ownSeed itself, so
        // drawing the lens here takes no number away from the slide.
        R::Generator g(drop.ownSeed ^ 0x2545F491);
        const double r = g.next();
        const double t = (drop.frame.width - 4) / 22;
        // The lens falls from 2.6 at 4 points wide to 1.8 at 26 and wider, then varies by up to
        // 0.15 either way. A drop 15 points wide has t = 0.5 and a base of 2.2.
        const double base = t <= 0 ? 2.6 : 2.6 - 0.8 * std::min(t, 1.0);
        item.lens = base + r * 0.3 - 0.15;
        item.lumps = firstOf<4>(drop.shape.lumps, 0);
        item.turns = firstOf<4>(drop.shape.turns, 0);
        if (!still) {
            item.loop = R::keyframes(drop, screenHeight);
            const R::Trail& trail = item.loop->trail;
            if (trail.slide.lastDepth() > 1) {
                GlassTrail tpl;
                tpl.anchor = {float(drop.frame.midX()), float((drop.frame.minY + drop.frame.height / 2))};
                tpl.waveSize = firstOf<2>(trail.wander.sizes, 0);
                tpl.waveLength = firstOf<2>(trail.wander.lengths, 1);
                tpl.waveTurn = firstOf<2>(trail.wander.turns, 0);
                const R::Slide& slide = trail.slide;
                // Depths stand in for times here, so this looks up a size by depth. The sliding
                // behaviours change size in a straight line over depth, so the sizes at the start
                // and at the last depth give the whole line. With f = 4 and a size going from 1 to
                // 0.85 over 200 points, filmHalf is 4 and filmSlope -0.003, which makes 3.4 at the
                // end.
                const double s0 = R::interpolate(slide.depths, slide.sizes, 0);
                const double d = std::max(slide.lastDepth(), 0.000001);
                const double s1 = R::interpolate(slide.depths, slide.sizes, d);
                const double slope = (s1 - s0) / d;
                const double f = trail.filmShare * 0.5 * drop.frame.width;
                const double c = 0.45 * drop.frame.width;
                tpl.filmHalf = float(f * s0);
                tpl.filmSlope = float(f * slope);
                tpl.clearHalf = float(c * s0);
                tpl.clearSlope = float(c * slope);
                tpl.waverLength = float(trail.waveLength);
                tpl.waverPhase = float(trail.wavePhase);
                item.trail = tpl;
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

RainGlassItems::Frame RainGlassItems::glassFrame(
    const std::vector<GlassItem>& items, double t, double width, double height)
{
    Frame frame;
    for (const GlassItem& item : items) {
        const R::Drop& drop = item.drop;
        const R::Cycle* loop = item.loop ? &*item.loop : nullptr;
        // The trail is handled before the drop's own visibility tests, because it stays on the
        // glass after the drop has faded or left. Nothing is drawn before the first slide begins.
        if (loop && item.trail && t - drop.firstFall >= loop->slideStart && loop->length > 0) {
            const R::Trail& trail = loop->trail;
            const R::Slide& slide = trail.slide;
            // Seconds since the latest slide began. It runs on through the next fall and cling,
            // while the old trail closes up; keyframes makes the loop long enough for that.
            double q = std::fmod(t - drop.firstFall - loop->slideStart, loop->length);
            if (q < 0)
                q += loop->length;
            const auto depth = [&](double x) { return R::interpolateSorted(slide.depths, slide.times, x); };
            GlassTrail out = *item.trail;
            const double head = depth(q);
            // clearFor is longer than life, so clearTop lies at or above filmTop, which lies at or
            // above the head. Times before the slide look up as depth 0, which holds a young
            // trail's top at the anchor.
            const double clearTop = depth(q - trail.clearFor);
            out.head = float(head);
            out.filmTop = float(depth(q - trail.life));
            out.clearTop = float(clearTop);
            out.filmEnd = float(head);
            // The fades end where the head was a little later than at the tops: with a life of 4 s
            // the film's top is the head's depth 4 s ago and filmFade its depth 2.8 s ago. A band
            // of 0.25 points or less keeps both fades at 0.
            if (clearTop < head - 0.25) {
                out.filmFade = float(depth(q - std::max(trail.life - 1.2, 0.0)));
                out.clearFade = float(depth(q - std::max(trail.clearFor - 1.5, 0.0)));
            }
            const double anchorY = out.anchor[1];
            // Only the vertical extent is tested; glassGrid leaves out of its cells a trail that
            // lies off to the side.
            if (height > anchorY + clearTop && anchorY + head > 0)
                frame.trails.push_back(out);
        }

        const R::Pose pose = R::pose(drop, loop, t);
        if (pose.opacity <= 0.003)
            continue;
        const double rx = drop.frame.width * 0.5 * pose.scaleX;
        const double ry = drop.frame.height * 0.5 * pose.scaleY;
        // Twice the larger radius leaves room for lumps, lean and tilt around the plain ellipse.
        // The tests below are negated so that a NaN position is skipped as well.
        const double g = 2 * std::max(rx, ry);
        const double cy = (drop.frame.minY + drop.frame.height / 2) + pose.offset;
        if (!(cy + g > 0 && height > cy - g))
            continue;
        const double cx = drop.frame.midX() + pose.across;
        if (!(cx + g > 0 && width > cx - g))
            continue;
        double tilt = 0, taper = 0;
        if (loop && pose.offset > 0) {
            // The drop turns along its path, blended in over the first 6 points so that it does
            // not snap round when it starts: at 3 points down it has half the angle.
            tilt = std::min(pose.offset / 6, 1.0) * std::atan(wanderSlope(loop->trail.wander, pose.offset));
            // Speed is measured against the pose a sixtieth of a second earlier. The taper rises
            // smoothly from 160 to 600 points a second: 380 gives u = 0.5 and a taper of 0.2, half
            // its maximum.
            const double speed = (pose.offset - R::pose(drop, loop, t - 1.0 / 60).offset) * 60;
            if (speed > 0 && speed < 5000) {
                const double u = std::clamp((speed - 160) / 440, 0.0, 1.0);
                taper = u * u * (3 - 2 * u) * 0.4;
            }
        }
        GlassDrop out;
        out.lumps = item.lumps;
        out.turns = item.turns;
        out.centre = {float(cx), float(cy)};
        out.radii = {float(rx), float(ry)};
        out.widest = float(drop.shape.widest);
        out.flatness = float(drop.shape.flatness);
        out.lean = float(drop.shape.lean);
        out.opacity = float(pose.opacity);
        out.tilt = float(tilt);
        out.taper = float(taper);
        out.lens = float(item.lens);
        frame.drops.push_back(out);
    }
    return frame;
}

// Lists entries by a counting sort: clip each box to a range of cells, count entries per cell, sum
// the counts into positions, then write the entries there. The cost grows with the cells covered,
// and entries keep their span order within a cell.
RainGlassItems::GlassGrid RainGlassItems::glassGrid(const std::vector<GlassDrop>& drops,
    const std::vector<GlassTrail>& trails, double width, double height, double c)
{
    GlassGrid grid;
    const auto count = [&](double side) {
        // Rounds up so that a partly covered cell counts: 100 points in cells of 32 make 4
        // columns. A quotient that is not finite counts as none.
        const double n = std::ceil(std::max(0.0, side) / c);
        return std::isfinite(n) ? int(std::min(n, 1e6)) : 0;
    };
    int columns = count(width), rows = count(height);
    const int lastColumn = std::max(columns - 1, 0), lastRow = std::max(rows - 1, 0);

    std::vector<Span> spans;
    spans.reserve(drops.size() + trails.size());
    const auto list = [&](std::uint32_t entry, int left, int right, int top, int bottom) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, lastColumn);
        bottom = std::min(bottom, lastRow);
        if (right >= left && bottom >= top)
            spans.push_back({entry, left, right, top, bottom});
    };
    // Trails go in before drops, and touchedCells in the rows code depends on it: it looks at only
    // the first and last entry of a cell to tell which kinds it holds.
    for (std::size_t i = 0; i < trails.size(); ++i) {
        const Box b = box(trails[i]);
        list(std::uint32_t(i) | kTrailBit, cellOf(b[0], c), cellOf(b[2], c), cellOf(b[1], c), cellOf(b[3], c));
    }
    for (std::size_t j = 0; j < drops.size(); ++j) {
        const Box b = box(drops[j]);
        list(std::uint32_t(j), cellOf(b[0], c), cellOf(b[2], c), cellOf(b[1], c), cellOf(b[3], c));
    }

    // A surface without size still gets one cell, which keeps the cell arithmetic valid.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    grid.columns = columns;
    grid.rows = rows;
    const std::size_t n = std::size_t(columns) * std::size_t(rows);
    std::vector<std::uint32_t>& ends = grid.cellEnds;
    // Counts are stored one place to the right, so the running sum leaves each cell's start in its
    // own slot. Counts of 2, 0, 1 become 0, 2, 0, 1 and then 0, 2, 2, 3.
    ends.assign(n + 1, 0);
    for (const Span& s : spans)
        for (int row = s.top; row <= s.bottom; ++row)
            for (int column = s.left; column <= s.right; ++column)
                ends[std::size_t(row) * std::size_t(columns) + std::size_t(column) + 1] += 1;
    for (std::size_t k = 1; k <= n; ++k)
        ends[k] += ends[k - 1];
    grid.entries.resize(ends[n]);
    for (const Span& s : spans)
        for (int row = s.top; row <= s.bottom; ++row)
            for (int column = s.left; column <= s.right; ++column)
                grid.entries[ends[std::size_t(row) * std::size_t(columns) + std::size_t(column)]++] = s.entry;
    return grid;
}

RainGlassItems::Box RainGlassItems::box(const GlassTrail& tr)
{
    // The half-width is linear in depth, so its largest value is at the anchor or at the head.
    const double film = std::max(double(tr.filmHalf), double(tr.filmHalf) + double(tr.filmSlope) * tr.head);
    const double clear = std::max(double(tr.clearHalf), double(tr.clearHalf) + double(tr.head) * tr.clearSlope);
    const double w = std::max(film, clear);
    // wanderOffset subtracts the wave's value at the anchor, so a wave can shift the trail by up
    // to twice its size. Sizes 3 and 1 with w = 5 give 8 + 5.6 + 1.5 = 15.1.
    const double b = (std::abs(double(tr.waveSize[0])) + std::abs(double(tr.waveSize[1]))) * 2 + w * 1.12 + 1.5;
    return {tr.anchor[0] - b, double(tr.anchor[1]) + tr.clearTop - 1, tr.anchor[0] + b,
        double(tr.anchor[1]) + tr.head + w + 1};
}

RainGlassItems::Box RainGlassItems::box(const GlassDrop& d)
{
    // A square built on the larger radius, so the box need not change with the tilt. Radii 10 and
    // 12 give e = 12 * 1.85 + 1.5 = 23.7.
    const double e = std::max(d.radii[0], d.radii[1]) * 1.85 + 1.5;
    return {d.centre[0] - e, d.centre[1] - e, d.centre[0] + e, d.centre[1] + e};
}

// Works in units of the drop's width, like RainOnGlass::outline, and turns to points in the last
// line. A round drop of radius 10 with widest 0.5, flatness 2, no lumps, lean or taper at scale 2
// has o = 0.5 and r = 0.775, so it reaches 20 * 0.775 * 1.02 + 1 = 16.81 points.
float RainGlassItems::reach(const GlassDrop& d, double k)
{
    const double rx = d.radii[0], ry = d.radii[1];
    if (2 * rx <= 0.001)
        return 1e9f;
    const double a = ry / std::max(rx, 0.001);
    if (a <= 0.001)
        return 1e9f;
    const double widest = d.widest, flatness = d.flatness;
    const double up = std::max(a * widest * (1 + 0.5 * d.taper), 0.5);
    // The lower half is a superellipse, which bulges furthest on its diagonal, by 2^(1/2 -
    // 1/flatness): nothing at flatness 2, about 8% at 2.6.
    const double down = std::max(a * (1 - widest), 0.5) * std::pow(2.0, std::max(0.0, 0.5 - 1 / flatness));
    double lumps = 1;
    for (float l : d.lumps)
        lumps += std::abs(double(l));
    const double o = lumps * std::max(up, down);
    // The outer edge is 1.55 times the outline, or the outline plus two pixels where that is more,
    // as on very small drops.
    const double r = std::max(1.55 * o, 1 / (k * rx) + o);
    // The terms after r add the sideways shift of the lean and the distance from the box's centre
    // to the widest row, from which the outline is measured.
    return float(2 * rx * (r + (a * widest + r) * std::abs(double(d.lean)) / a + a * std::abs(widest - 0.5)) * 1.02 + 1);
}

// The derivative of the sum in RainOnGlass::wanderOffset, whose constant terms drop out. Without
// waves it is 0, so such a drop stays upright.
double RainGlassItems::wanderSlope(const R::Wander& w, double y)
{
    double slope = 0;
    for (std::size_t i = 0; i < w.sizes.size() && i < w.lengths.size() && i < w.turns.size(); ++i)
        slope += w.sizes[i] * std::cos(kTwoPi * y / w.lengths[i] + w.turns[i]) * kTwoPi / w.lengths[i];
    return slope;
}

} // namespace quillet
