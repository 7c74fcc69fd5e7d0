/*
 * Works out, without touching a GPU, the numbers one fog frame is drawn from. FogUniforms::make
 * calls wind and drift for its frame time itself, while the stage, march size and pyramid levels
 * must already be in its Inputs. No function keeps state, so equal arguments give equal records.
 */
#include "core/cloudy_fog.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace quillet {

namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr double kWind = 1.8;

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
double smoothstep(double x)
{
    const double t = clamp01(x);
    return t * t * (3 - 2 * t);
}
int roundAway(double x) { return int(std::lround(x)); }

} // namespace

std::string CloudyFog::sceneName(bool overPhoto, bool still)
{
    std::string name(overPhoto ? kOverPhotoName : kName);
    if (still)
        name += " (Reduce Motion)";
    return name;
}

FogSize CloudyFog::marchSize(int pixelWidth, int pixelHeight, double scale)
{
    return {std::max(1, roundAway(pixelWidth * scale)), std::max(1, roundAway(pixelHeight * scale))};
}

FogSize CloudyFog::pyramidSize(int photoWidth, int photoHeight)
{
    // Plain halving would turn a side of 1 into 0, so sides under 4 give 1 outright.
    auto half = [](int side) { return side < 4 ? 1 : side / 2; };
    return {half(std::max(1, photoWidth)), half(std::max(1, photoHeight))};
}

int CloudyFog::mipLevelCount(int width, int height, int depth)
{
    const int largest = std::max({width, height, depth, 1});
    // An 8 x 8 photo halves to 4 x 4, which gives floor(log2 4) + 1 = 3 levels; 960 x 540 would
    // give 10, which pyramidLevels cuts to 6.
    return int(std::floor(std::log2(double(largest)))) + 1;
}

int CloudyFog::pyramidLevels(int photoWidth, int photoHeight)
{
    const FogSize half = pyramidSize(photoWidth, photoHeight);
    return std::max(1, std::min(mipLevelCount(half.width, half.height), 6));
}

std::array<double, 3> CloudyFog::wind(double t)
{
    return {kWind * (1 + 0.12 * std::sin(kTau * t / 23)), 0, 0};
}

std::array<double, 3> CloudyFog::drift(double t)
{
    const double s = std::max(t, 0.0);
    // The factor 0.439 is 0.12 * 23 / tau, from integrating the sine in wind. A new gust strength
    // or period there needs a new factor here, or the drift stops matching the wind.
    return {kWind * (s + 0.43926764293363113 * (1 - std::cos(kTau * s / 23))), 0, 0};
}

FogStage CloudyFog::stage(double elapsed, std::optional<double> leaving, bool still)
{
    const double e = std::max(0.0, elapsed);
    const double o = std::min(4 * e, 1.0);
    FogStage st;
    st.amount = still ? smoothstep(e / 3) : 1;
    // The front moves linearly across both edges in 12 s and passes 0 at 6 s; the still variant
    // has it at the far edge from the start.
    st.front = still ? kFrontEdge : -kFrontEdge + 2 * kFrontEdge * clamp01(e / 12);
    st.clearing = -kClearingEdge;
    st.visibility = o;
    if (!leaving)
        return st;
    const double s = *leaving;
    const double f = smoothstep(s / 2.5);
    const double g = clamp01((s - 2.5) * 2);
    // At 1.25 s into leaving f is 0.5, so a moving fog keeps 0.7 of its amount and a still one
    // half. The moving formula alone would end at 0.4, hence the explicit 0 once f reaches 1.
    st.amount = f >= 1 ? 0 : (still ? 1 - f : 1 - 0.6 * f) * st.amount;
    if (!still)
        st.clearing = -kClearingEdge + 2 * kClearingEdge * f;
    // g starts at 2.5 s, when f is done, and ends at 3 s, so visibility reaches zero at
    // kExitDuration.
    st.visibility = o * (1 - smoothstep(g));
    return st;
}

float CloudyFog::srgbToLinear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

FogUniforms FogUniforms::make(const Inputs& in)
{
    FogUniforms u;
    auto& r = u.rows;
    const double t = in.t;
    const auto drift = CloudyFog::drift(t);
    const auto wind = CloudyFog::wind(t);
    // The two sines add at most 0.35 either way, which keeps coverage between 0.16 and 0.72.
    const double coverage = 0.8 * (0.55 + 0.25 * std::sin(kTau * t / 61 + 2.1) + 0.1 * std::sin(kTau * t / 27));
    r[0] = {0, float(0.9320046715412961), float(0.36244626115494843), float(coverage)};
    r[1] = {1.0f, 0.98f, 0.94f, 0};
    r[2] = {0.873f, 0.882f, 0.9f, 0};
    r[4] = {float(drift[0]), float(drift[1]), float(drift[2]), float(t)};
    r[5] = {float(wind[0]), float(wind[1]), float(wind[2]), float(in.lastCloudTime ? t - *in.lastCloudTime : 0)};
    const double tan37 = 0.75355405;
    // The width divides the height below, so it is held at 1 or more.
    const double width = in.pixelWidth <= 1 ? 1 : in.pixelWidth;
    r[6] = {float(tan37), float(tan37 * in.pixelHeight / width), 0.4f, 45};
    r[7] = {float(CloudyFog::kDensest), float(CloudyFog::kHaze), float(0.34 + 0.05 * std::sin(kTau * t / 53 - 0.6)),
        0.3f};
    r[8] = {float(in.stage.front), float(in.stage.clearing), 0.35f, float(in.stage.amount)};
    r[9] = {0.99259555f, 0.57947552f, 25.051056f, 0.49281985f};
    const double blend = in.drawn == 0 ? 1 : (in.still ? 0.08 : 0.12);
    // The frame number wraps at 4096 while still an integer, so its float stays exact however long
    // the show runs.
    r[10] = {float(in.steps), float(in.frameNumber % 4096), float(blend), 0.985f};
    r[11] = {float(in.march.width), float(in.march.height), float(in.pixelWidth), float(in.pixelHeight)};
    r[12] = {float(in.stage.visibility), in.hasPhoto ? 1.0f : 0.0f, float(in.headroom), float(in.pyramidLevels)};
    r[13] = {0.5f, 4, 0.001f, float(CloudyFog::kMostHidden)};
    r[14] = {0.3f, 0.4f, 0, 0};
    r[15] = {float(0.6 * drift[0]), float(0.6 * drift[1]), float(0.6 * drift[2]), 0};
    // Rows 16 and 17 stay zero without a photo, and the flag in row 12 tells the two cases apart.
    if (in.hasPhoto) {
        r[16] = {float(in.cover.blur), float(in.cover.tint), 0, 0};
        r[17] = {CloudyFog::srgbToLinear(in.cover.colour[0]), CloudyFog::srgbToLinear(in.cover.colour[1]),
            CloudyFog::srgbToLinear(in.cover.colour[2]), 0};
    }
    return u;
}

} // namespace quillet
