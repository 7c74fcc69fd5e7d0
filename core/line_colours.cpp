/*
 * Spreads a look's colours evenly along a gradient, derives a paler set, and fits a list of stops
 * into part of a full-width gradient. fromHexes fills rich, softStops and richStops add an opacity
 * to it, and their lists have the form spanStops takes.
 */
#include "core/line_colours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillet {

LineColours LineColours::fromHexes(std::span<const std::uint32_t> hexes)
{
    LineColours colours;
    const std::size_t count = hexes.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t hex = hexes[i];
        const RGB rgb {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
        // Three colours land at 0, 0.5 and 1. A lone one would divide by 0, so it gets 0 directly.
        const double place = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        colours.rich.push_back({rgb, place});
    }
    return colours;
}

std::vector<LineColours::Stop> LineColours::soft() const
{
    // A channel of 0.5 becomes 0.7, while 1 stays 1.
    const auto lighten = [](double c) { return c + (1 - c) * 0.4; };
    std::vector<Stop> out;
    out.reserve(rich.size());
    for (const Stop& s : rich)
        out.push_back({{lighten(s.colour.red), lighten(s.colour.green), lighten(s.colour.blue)}, s.place});
    return out;
}

std::vector<LineColours::GradientStop> LineColours::softStops() const
{
    std::vector<GradientStop> out;
    for (const Stop& s : soft())
        out.push_back({s.colour, 0.4, s.place});
    return out;
}

std::vector<LineColours::GradientStop> LineColours::richStops() const
{
    std::vector<GradientStop> out;
    for (const Stop& s : rich)
        out.push_back({s.colour, 1.0, s.place});
    return out;
}

std::vector<LineColours::GradientStop> LineColours::spanStops(const std::vector<GradientStop>& stops, double start,
    double end, std::optional<double> fadeStart, std::optional<double> fadeEnd)
{
    if (stops.empty())
        return {};
    // These branches and the cap after them leave 0 <= start <= end <= 1, which the ramps below
    // rely on. A span given backwards collapses to a point at start.
    if (start <= 0) {
        start = 0;
        end = std::max(end, 0.0);
    } else if (start > 1) {
        start = 1;
        end = std::max(end, 1.0);
    } else {
        end = std::max(start, end);
    }
    end = std::min(end, 1.0);

    // The fade begins at or before start. Without a fadeStart, h equals start and no ramp is
    // drawn.
    double h = fadeStart.value_or(start);
    h = h <= 0 ? 0 : std::min(start, h);
    double l = fadeEnd.value_or(end);
    l = l > 1 ? 1 : std::max(end, l);

    const GradientStop& first = stops.front();
    const GradientStop& last = stops.back();
    const auto faded = [](const GradientStop& s, double factor, double location) {
        return GradientStop {s.colour, s.alpha * factor, location};
    };

    std::vector<GradientStop> out;
    if (start > h) {
        // Clear from the left edge to h, then nine stops rising to full: start 0.2 and fadeStart
        // 0.1 put half opacity at 0.15.
        out.push_back(faded(first, 0, 0));
        for (int j = 0; j <= 8; ++j) {
            const double m = j / 8.0;
            out.push_back(faded(first, (1 - std::cos(m * std::numbers::pi)) / 2, h + (start - h) * m));
        }
    } else {
        out.push_back({first.colour, first.alpha, 0});
    }
    for (const GradientStop& s : stops)
        out.push_back({s.colour, s.alpha, start + (end - start) * std::clamp(s.location, 0.0, 1.0)});
    if (end < l) {
        for (int j = 0; j <= 8; ++j) {
            const double m = j / 8.0;
            // The fraction runs backwards inside the cosine, so the ramp falls from full at end to
            // 0 at l.
            out.push_back(faded(last, (1 - std::cos((1 - m) * std::numbers::pi)) / 2, end + (l - end) * m));
        }
        out.push_back(faded(last, 0, 1));
    } else {
        out.push_back({last.colour, last.alpha, 1});
    }
    return out;
}

} // namespace quillet
