/*
 * Supplies the tables and the per-frame arithmetic for a snowy backdrop. The tables are built on
 * first use and then shared by reference; the random ones come from a seeded generator, so each
 * run gives the same picture. For a frame, flakePlace turns a flake and a time into a position,
 * and flakeLevel turns a position into a strength.
 */
#include "core/intro_mist.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillet::IntroMist {

namespace {

class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    std::uint32_t step()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_;
    }

private:
    std::uint32_t state_;
};

std::vector<Segment> makeShape(const std::vector<std::pair<double, double>>& branches, double b)
{
    std::vector<Segment> out;
    for (int j = 0; j < 6; ++j) {
        // Arms stand 60 degrees apart, the first pointing up; sine is subtracted because y grows
        // downwards, so that arm ends at (12, 2).
        const double a = (90.0 + 60.0 * j) * std::numbers::pi / 180.0;
        out.push_back({{12, 12}, {12 + 10 * std::cos(a), 12 - 10 * std::sin(a)}});
        for (const auto& [q, l] : branches) {
            const Point p {12 + q * std::cos(a), 12 - q * std::sin(a)};
            out.push_back({p, {p.x + l * std::cos(a - b), p.y - l * std::sin(a - b)}});
            out.push_back({p, {p.x + l * std::cos(a + b), p.y - l * std::sin(a + b)}});
        }
    }
    return out;
}

} // namespace

const Look& look(bool dark)
{
    static const Look darkLook {{0x131122}, {{0x7F6FCE}, 0.24},
        {{{0x6943AB}, 0.72}, {{0x7F6FCE}, 0.5}, {{0x2E3F8D}, 0.7}, {{0x7F6FCE}, 0.2}}, {0xE2DEFF}, 0, {0xF4F4FD},
        {0xC3C1E0}};
    static const Look lightLook {{0xF3F2FD}, {{0xCBC6FF}, 0.55},
        {{{0xCBC6FF}, 0.95}, {{0xF8D6E8}, 0.9}, {{0xBEE0F9}, 0.95}, {{0xBEE0F9}, 0.7}}, {0x6758B4}, 0.1, {0x18142E},
        {0x514D72}};
    return dark ? darkLook : lightLook;
}

const std::vector<Blob>& blobs()
{
    static const std::vector<Blob> table {
        {-90, 250, 440, 320, {0, 0}, {80, -16}, 1.04, 34, -64, 1.1, 0.85, 14, 0, 0.2},
        {190, 270, 380, 280, {-40, 0}, {50, -14}, 1.05, 41, -72, 1.12, 0.8, 12, 0.37, 0.73},
        {380, 285, 320, 240, {-50, 0}, {20, -10}, 1.04, 47, -58, 1.08, 0.85, 16.5, 0.74, 0.26},
        {-110, -120, 360, 260, {0, 0}, {40, 20}, 1.05, 38, 18, 1.0, 1.0, 22, 0.11, 0.79},
    };
    return table;
}

const std::vector<Flake>& flakes()
{
    static const std::vector<Flake> table = [] {
        std::vector<Flake> out;
        Lcg lcg(173);
        auto draw = [&] { return double(lcg.step()) / 4294967296.0; };
        for (int i = 0; i < kFlakeCount; ++i) {
            // Six draws per flake in this order; one more or fewer would change the flakes after
            // it.
            const double u1 = draw(), u2 = draw(), u3 = draw(), u4 = draw(), u5 = draw(), u6 = draw();
            // The power favours small values: 0.5 becomes about 0.33, giving size 9.3, alpha 0.17
            // and an 83 s fall, so bigger flakes are rarer, stronger and faster.
            const double d = std::pow(u2, 1.6);
            out.push_back({std::round(u1 * 584) / 584, 10 * d + 6, 0.16 * d + 0.12, 95 - 35 * d, u3, 5 * u4 + 7, u5,
                int(3 * u6)});
        }
        return out;
    }();
    return table;
}

const std::array<std::vector<Segment>, 3>& shapes()
{
    static const std::array<std::vector<Segment>, 3> table {
        makeShape({{6.5, 3.4}}, 0.87),
        makeShape({{4.5, 2.6}, {7.8, 2.6}}, 0.87),
        makeShape({{8.6, 2.4}}, std::numbers::pi / 2),
    };
    return table;
}

const std::vector<std::uint8_t>& grain()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out(kGrainSide * kGrainSide);
        Lcg lcg(20261211);
        auto draw = [&] { return double(lcg.step() >> 8) / 16777216.0; };
        for (auto& byte : out) {
            const double u1 = draw(), u2 = draw(), u3 = draw();
            // Three draws average 1.5, so values gather around mid grey; the extremes come near
            // -0.04 and 1.04, hence the clamp.
            const double v = std::clamp((u1 + u2 + u3 - 1.5) * 0.36 + 0.5, 0.0, 1.0);
            byte = std::uint8_t(std::round(v * 255));
        }
        return out;
    }();
    return bytes;
}

double pingPong(double x)
{
    // 1.25 folds back to 0.75; x is expected to be zero or more.
    const double r = std::fmod(x, 2.0);
    return r < 1 ? r : 2 - r;
}

double ease(double x)
{
    x = std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0;
    double lo = 0, hi = 1;
    // The curve's x rises steadily with its parameter, so halving finds the parameter for x; the
    // curve's y is then read there.
    for (int i = 0; i < 24; ++i) {
        const double m = (lo + hi) / 2;
        const double xm = 3 * m * (1 - m) * (1 - m) * 0.42 + 3 * m * m * (1 - m) * 0.58 + m * m * m;
        if (xm < x)
            lo = m;
        else
            hi = m;
    }
    const double u = (lo + hi) / 2;
    return 3 * u * u * (1 - u) + u * u * u;
}

FlakePlace flakePlace(const Flake& f, double t, bool moves, double w, double h)
{
    double y0 = f.fallPhase;
    double s = f.swayPhase;
    if (moves) {
        s = ease(pingPong(f.swayPhase + t / f.swaySeconds));
        // fallSeconds is for 408 units of travel, a 384 high canvas plus 24; a taller canvas takes
        // longer in proportion, so the speed stays the same.
        const double fall = f.fallPhase + t / ((h + 24) * f.fallSeconds / 408);
        y0 = fall - std::floor(fall);
    }
    return {(w - 16) * f.across + 6 * (2 * s - 1) + f.size / 2, (h + 24) * y0 - 12 + f.size / 2, 2 * s - 1};
}

double flakeLevel(double x, double y, double w, double h, double dense, double layer)
{
    if (w <= 0 || h <= 0)
        return 0;
    // Distance from the centre of an ellipse that scales with the canvas; k is 0 up to 0.55 and
    // full from 1.
    const double dx = (x - w / 2) / (w * 320 / 600);
    const double dy = (y - h * 200 / 384) / (h * 170 / 384);
    const double r = std::sqrt(dx * dx + dy * dy);
    const double k = std::clamp((r - 0.55) / 0.45, 0.0, 1.0);
    // Full within 8 units of the nearest edge, gone at 18; dense blends from k at 0 to e at 1.
    const double e = std::clamp((18 - std::min({x, y, w - x, h - y})) / 10, 0.0, 1.0);
    return layer * (k + dense * (e - k));
}

} // namespace quillet::IntroMist
