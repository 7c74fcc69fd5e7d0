/*
 * Derives the numbers a fire show runs on from a seed, a picture size and the time, keeping no
 * state between calls. A quality's column count, perhaps lowered by columns(), sizes the box, and
 * the box sizes the light grid. Spots drawn from the seed are packed into a float table. For each
 * frame, envelope() gives the strengths and plan() the steps to run, with the caller carrying the
 * counters and simulation time from frame to frame.
 */
#include "core/wildfire.h"

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

constexpr std::int64_t kModulus = 2'147'483'647;

struct ParkMiller {
    std::int64_t state;
    explicit ParkMiller(std::int64_t seed)
    {
        // The state must stay within 1 to kModulus - 1, because zero would repeat forever. The
        // remainder keeps the seed's sign, so zero and negative seeds are lifted: 0 becomes
        // 2147483646.
        state = seed % (kModulus - 1);
        if (state <= 0)
            state += kModulus - 1;
    }
    double next()
    {
        // The product stays below 2^46, so 64 bits hold it, and the prime modulus keeps the state
        // from reaching zero.
        state = state * 16807 % kModulus;
        return double(state) / double(kModulus);
    }
};

// One Gaussian with its peak at mu nanometres and a separate inverse width on each side. Sums of
// these approximate the CIE colour matching functions.
struct Lobe {
    double mu, w, below, above;
};

constexpr Lobe kX[] = {{442.0, 0.362, 0.0624, 0.0374}, {599.8, 1.056, 0.0264, 0.0323}, {501.1, -0.065, 0.049, 0.0382}};
constexpr Lobe kY[] = {{568.8, 0.821, 0.0213, 0.0247}, {530.9, 0.286, 0.0613, 0.0322}};
constexpr Lobe kZ[] = {{437.0, 1.217, 0.0845, 0.0278}, {459.0, 0.681, 0.0385, 0.0725}};

template <std::size_t N>
double matching(const Lobe (&lobes)[N], double lambda)
{
    double sum = 0;
    for (const Lobe& l : lobes) {
        const double k = lambda < l.mu ? l.below : l.above;
        const double d = (lambda - l.mu) * k;
        sum += l.w * std::exp(-0.5 * d * d);
    }
    return sum;
}

std::array<double, 3> xyz(double kelvin)
{
    constexpr double twoHC2 = 1.1910429723971884e-16;
    constexpr double hc = 1.9864458571489286e-25;
    constexpr double k = 1.380649e-23;
    std::array<double, 3> sum {0, 0, 0};
    for (int nm = 380; nm <= 780; nm += 5) {
        // Planck's law needs metres here, while the lobes take nanometres. The 5 nm step width is
        // left out of the sums because blackbody() uses only their ratios.
        const double lambda = nm * 1e-9;
        const double b = twoHC2 / std::pow(lambda, 5) / (std::exp(hc / (lambda * k * kelvin)) - 1);
        sum[0] += b * matching(kX, nm);
        sum[1] += b * matching(kY, nm);
        sum[2] += b * matching(kZ, nm);
    }
    return sum;
}

} // namespace

double Wildfire::smoothstep(double x)
{
    // Written as a negation so that NaN also gives 0.
    if (!(x > 0))
        return 0;
    x = std::min(x, 1.0);
    return x * x * (3 - 2 * x);
}

double Wildfire::roundHalfAway(double x) { return std::round(x); }

Wildfire::Quality Wildfire::quality(Preset preset)
{
    switch (preset) {
    case Preset::apple10: return {160, 8, 0.3, 60, 1};
    case Preset::apple9: return {128, 8, 0.3, 60, 1};
    case Preset::anyOther: return {112, 6, 0.28, 30, 1};
    case Preset::software: return {48, 3, 0.2, 20, 0.5};
    }
    return {112, 6, 0.28, 30, 1};
}

int Wildfire::columns(const Quality& quality, bool readyMadeFlames)
{
    if (!readyMadeFlames)
        return quality.columns;
    // 160 columns become 96, 128 become 80 and 112 become 72, while 48 stay 48 through the
    // minimum.
    const int rule = quality.columns >= 160 ? 96 : quality.columns >= 128 ? 80 : 72;
    return std::min(quality.columns, rule);
}

Wildfire::Box Wildfire::box(int columns, Size pixels)
{
    // Unless a minimum applies, the ground's front edge meets the bottom of the view and the top
    // of the box's back face meets its top. For 160 columns and 1600 × 1000 pixels, rows is 100, d
    // 64, f 96, h 96 and e 6. The tangents are then 0.5, -0.0625 and 0.5625, whose vertical span
    // of 0.625 against 1 across matches the picture.
    const double c = columns;
    const double rows = double(pixels.height) / std::max(pixels.width, 1) * c;
    const double d = roundHalfAway(0.4 * c);
    const double f = 1.5 * d;
    // A box of no depth has no camera maths to divide by.
    const double h = f > 0 ? std::max(8.0, roundHalfAway(rows - 0.0375 * c * d / f)) : std::max(8.0, roundHalfAway(rows));
    const double e = d > 0 ? std::max(1.0, f * (rows - h) / d) : 1.0;
    Box box;
    box.width = columns;
    box.height = int(h);
    box.depth = int(d);
    const double far = std::max(d + f, 1e-9);
    box.camera = {0.5 * c / far, f > 0 ? -e / f : 0, (h - e) / far, f, e};
    return box;
}

Wildfire::Grid Wildfire::lightGrid(const Box& box)
{
    // Rounds up so that a partial block of four cells still gets a light cell: 161 gives 41.
    return {(box.width + 3) / 4, (box.height + 3) / 4, (box.depth + 3) / 4};
}

Wildfire::Size Wildfire::marchSize(Size pixels, double marchScale)
{
    return {int(std::max(8.0, roundHalfAway(pixels.width * marchScale))),
        int(std::max(8.0, roundHalfAway(pixels.height * marchScale)))};
}

std::array<Wildfire::Spot, Wildfire::spotCount> Wildfire::spots(std::int64_t seed)
{
    ParkMiller random(seed);
    std::array<Spot, spotCount> spots;
    for (int i = 0; i < spotCount; ++i) {
        // Three draws per spot in a fixed order; changing their order or number changes the fire
        // for every seed.
        const double r1 = random.next();
        const double r2 = random.next();
        const double r3 = random.next();
        // Each spot stays inside its own 0.06-wide slot, so they run left to right: the first lies
        // within 0.215 to 0.245.
        spots[i] = {0.2 + (i + 0.5) * 0.06 + (r1 * 0.5 - 0.25) * 0.06, 0.01 + r2 * 0.03, 1.2 + r3 * 2.8};
    }
    auto earliest = std::min_element(
        spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.catches < b.catches; });
    // Some spot has to catch at 1.2 s, the moment envelope() starts the burn.
    earliest->catches = 1.2;
    return spots;
}

std::vector<std::array<float, 4>> Wildfire::spotTable(const std::array<Spot, spotCount>& spots)
{
    // The first row and the 0.4 repeat by value what WildfireFlameCards::cards() uses for the
    // fire's spread: starting radius, growth per second, edge half-width, build-up time and depth
    // weight.
    std::vector<std::array<float, 4>> rows {
        {0.006f, 0.015f, 0.008f, 1.2f}, {0.4f, -0.04f, 0.8f, float(spotCount)}, {0.5f, 0.03f, 1.2f, 1.0f}};
    for (const Spot& s : spots)
        rows.push_back({float(s.x), float(s.z), float(s.catches), 0.0f});
    return rows;
}

Wildfire::Envelope Wildfire::envelope(double t, bool still, std::optional<double> leaving)
{
    Envelope e;
    if (still) {
        e.fade = t < 0 ? 0 : smoothstep(t / 2.5);
        e.burn = 1;
        e.live = 0;
    } else {
        e.fade = smoothstep(t);
        if (t >= 1.2) {
            // Burn grows from 0.12 at 1.2 s to 1 at 14 s; at 7.6 s it is 0.34.
            const double u = std::min(1.0, (t - 1.2) / 12.8);
            e.burn = 0.12 + 0.88 * u * u;
        }
        e.live = 1;
    }
    if (leaving) {
        const double gone = std::clamp(*leaving / exitSeconds, 0.0, 1.0);
        // Multiplying lets a show left during its fade-in go down from where it stands, without a
        // jump.
        e.fade *= 1 - smoothstep(gone);
        if (!still)
            e.burn = 0;
        e.live = 0;
    }
    return e;
}

Wildfire::StepPlan Wildfire::plan(bool still, std::uint64_t steps, int stillFrames, int drawn, double simTime, double t)
{
    StepPlan plan;
    plan.simTime = simTime;
    if (still) {
        // Testing steps first keeps the unsigned subtraction from wrapping. Ten steps a frame
        // reach 1,080 in 108 frames, and lighting starts in the frame that gets there.
        plan.steps = steps < stillSteps ? int(std::min<std::uint64_t>(10, stillSteps - steps)) : 0;
        plan.light = steps + std::uint64_t(plan.steps) >= stillSteps && stillFrames < stillLightingFrames;
        return plan;
    }
    if (drawn == 0)
        plan.simTime = std::max(0.0, t - stepSeconds);
    const double behind = t - plan.simTime;
    // The small addition stops rounding error from losing a step that is due.
    plan.steps = int(std::clamp(std::floor(behind / stepSeconds + 0.000001), 0.0, 3.0));
    // Up to four steps behind, the remainder carries over to the next frame. Beyond that it is
    // dropped: 0.5 s behind runs 3 steps from t - 0.05.
    if (behind > 1.0 / 15)
        plan.simTime = t - plan.steps * stepSeconds;
    plan.light = true;
    return plan;
}

std::vector<std::array<double, 3>> Wildfire::blackbody(int count)
{
    std::vector<std::array<double, 3>> ramp;
    if (count <= 0)
        return ramp;
    ramp.reserve(count);
    const double yRef = xyz(1800)[1];
    for (int i = 0; i < count; ++i) {
        const double kelvin = 1000 + 800.0 * i / std::max(1, count - 1);
        const auto [x0, y0, z0] = xyz(kelvin);
        const double y = std::max(y0, 1e-300);
        const double x = x0 / y, z = z0 / y;
        // XYZ to linear sRGB with Y scaled to 1, hence the bare middle constants. Negative
        // components, outside the sRGB gamut, are cut to 0 below.
        std::array<double, 3> rgb {3.2406 * x - 1.5372 - 0.4986 * z, -0.9689 * x + 1.8758 + 0.0415 * z,
            0.0557 * x - 0.2040 + 1.0570 * z};
        double largest = 1e-12;
        for (double& c : rgb) {
            c = std::max(c, 0.0);
            largest = std::max(largest, c);
        }
        // The fourth root lifts the dark end: a sixteenth of the luminance keeps half the
        // brightness.
        const double brightness = std::pow(y0 / yRef, 0.25);
        for (double& c : rgb)
            c = c / largest * brightness;
        ramp.push_back(rgb);
    }
    return ramp;
}

} // namespace quillet
