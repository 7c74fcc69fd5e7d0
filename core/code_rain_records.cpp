#include "core/code_rain_records.h"

#include <algorithm>

namespace quillet {

namespace {

double smoothstep(double u)
{
    u = std::clamp(u, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

int countBand(std::span<const CodeRain::Plane> planes, CodeRain::Plane::Band band)
{
    return int(std::count_if(planes.begin(), planes.end(), [band](const auto& p) { return p.band == band; }));
}

std::array<float, 4> row(const LookRgb& c) { return {float(c.red), float(c.green), float(c.blue), 1.f}; }

} // namespace

std::vector<CodeRainPlaneGPU> CodeRainRecords::planeList(std::span<const CodeRain::Plane> planes,
    std::span<const int> firstSlots, double drawableWidth, double screenWidth)
{
    const double perPoint = screenWidth <= 1 ? drawableWidth : drawableWidth / screenWidth;
    std::vector<CodeRainPlaneGPU> out;
    out.reserve(planes.size());
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const CodeRain::Plane& p = planes[i];
        CodeRainPlaneGPU g;
        g.grid = {float(p.cell * perPoint), float(p.columns), float(p.rows),
            float(i < firstSlots.size() ? firstSlots[i] : 0)};
        g.look = {float(p.brightness), float(p.colourStrength), float(p.softness), p.hasHeads ? 1.f : 0.f};
        g.depth = {float(p.index), float(p.depth), 0, 0};
        out.push_back(g);
    }
    return out;
}

double CodeRainRecords::rainTime(const Frame& frame) { return frame.still ? stillTime : frame.time; }

double CodeRainRecords::intensity(const Frame& frame)
{
    const double u = std::clamp(frame.still ? frame.time / 3 : frame.time, 0.0, 1.0);
    double fade = 1;
    if (frame.leaving)
        fade = 1 - smoothstep(*frame.leaving / std::max(frame.leavingDuration, 0.001));
    return smoothstep(u) * fade;
}

CodeRainUniforms CodeRainRecords::uniforms(const Frame& frame, int first, int end, const LookTable& look)
{
    const double t = rainTime(frame);
    CodeRainUniforms u;
    u.rows[0] = {float(frame.width), float(frame.height), float(frame.headroom), float(intensity(frame))};
    u.rows[1] = {float(glyphCount), 2.2f, 0.08f, float(t)};
    u.rows[2] = {1.2f, 0.15f, 0.55f, float(CodeRain::veil(t, look))};
    u.rows[3] = {float(first), float(end), float(CodeRain::slotsPerColumn), 0};
    u.rows[4] = row(CodeRain::rampLow);
    u.rows[5] = row(CodeRain::rampMiddle);
    u.rows[6] = row(CodeRain::rampHigh);
    u.rows[7] = row(CodeRain::head);
    u.rows[8] = row(look.colour(LookColour::codeRainVeil));
    u.rows[9] = {float(frame.pictureWidth), float(frame.pictureHeight),
        float(frame.width / std::max(frame.pictureWidth, 1.0)),
        float(frame.height / std::max(frame.pictureHeight, 1.0))};
    return u;
}

CodeRainRecords::Range CodeRainRecords::farPlanes(std::span<const CodeRain::Plane> planes)
{
    return {0, countBand(planes, CodeRain::Plane::Band::far)};
}

CodeRainRecords::Range CodeRainRecords::middlePlanes(std::span<const CodeRain::Plane> planes)
{
    const int far = countBand(planes, CodeRain::Plane::Band::far);
    return {far, far + countBand(planes, CodeRain::Plane::Band::middle)};
}

CodeRainRecords::Range CodeRainRecords::mainPlanes(std::span<const CodeRain::Plane> planes)
{
    return {middlePlanes(planes).end, int(planes.size())};
}

} // namespace quillet
