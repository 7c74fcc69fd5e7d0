// Code rain's pure model: the twelve depth planes of a screen, the lanes of
// one plane, the streaks of a column at a moment, the veil behind the rain and
// the green ramp of its glyphs. Everything follows from a seed and a time, so
// every frame and every screen can be worked out afresh.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/look_rgb.h"
#include "core/look_table.h"

namespace quillet {

struct CodeRain {
    CodeRain() = delete;

    // SplitMix64's output function, all in wrapping unsigned arithmetic.
    static std::uint64_t mix(std::uint64_t x);
    // A double in [0, 1) from the top 53 bits of mix(x).
    static double unit(std::uint64_t x);

    struct Grid {
        double cell = 0; // points
        int columns = 0;
        int rows = 0;
        bool operator==(const Grid&) const = default;
    };
    // The base grid of a screen in points.
    static Grid baseCell(double width, double height);

    struct Plane {
        enum class Band { far = 0, middle = 1, near = 2 };

        int index = 0; // 0 far ... 11 near
        double z = 1; // 7.7 for the farthest plane down to 1
        double depth = 0; // 0 farthest ... 1 nearest
        Band band = Band::far;
        double cell = 0; // points
        int columns = 0;
        int rows = 0;
        double secondsAcross = 0;
        double presence = 0;
        double brightness = 0;
        double colourStrength = 0;
        double softness = 0;
        bool hasHeads = false;
    };
    static constexpr int planeCount = 12;
    static constexpr int maxBaseColumns = 160;
    static constexpr int maxPlaneColumns = 520;
    // 0, 1, 2; none above 2.
    static std::optional<Plane::Band> bandFromRaw(int raw);
    static std::vector<Plane> planes(double width, double height);

    struct Streak {
        double head = 0; // rows from the top to the newest glyph
        double length = 0; // rows
        bool isCursor = false;
        bool operator==(const Streak&) const = default;
    };

    class Rain {
    public:
        struct Lane {
            double speed = 0; // rows a second
            double pitch = 0; // rows between two streaks of the column
            double phase = 0; // rows travelled at time 0
        };

        Rain(const Plane& plane, std::int64_t seed);

        std::int64_t seed() const { return seed_; }
        int rows() const { return rows_; }
        int columns() const { return columns_; }
        double presence() const { return presence_; }
        const std::vector<Lane>& lanes() const { return lanes_; }

        // In lap order; none for a column outside 0 ... columns - 1. A
        // negative time counts as 0.
        std::vector<Streak> streaks(int column, double time) const;
        // The same into `out`, which keeps its room from one call to the next.
        void streaks(int column, double time, std::vector<Streak>& out) const;

    private:
        std::int64_t seed_;
        int rows_;
        int columns_;
        double presence_;
        std::vector<Lane> lanes_;
    };

    // The veil's opacity: the look's most, eased in over 14 s.
    static double veil(double time, const LookTable& look = LookTable::standard());
    // The glyph colour of a brightness level, clamped to 0 ... 1.
    static LookRgb colour(double level);

    static constexpr LookRgb rampLow {0, 0.19, 0.04};
    static constexpr LookRgb rampMiddle {0, 0.6, 0.043};
    static constexpr LookRgb rampHigh {0.263, 1.0, 0.2};
    static constexpr LookRgb head {0.878, 0.988, 0.851};

    // Streak slots: every column of every plane owns `slotsPerColumn`
    // consecutive slots of four floats (head, length, 1 for a cursor, 0),
    // planes in index order.
    static constexpr int slotsPerColumn = 4;
    static constexpr int floatsPerSlot = 4;
    // The first slot of each plane: 4 x the columns of the planes before it.
    static std::vector<int> firstSlots(std::span<const Plane> planes);
    static int slotCount(std::span<const Plane> planes);
    // Writes the first four streaks of every column at `time` into `slots`
    // (slotCount x 4 floats); slots without a streak are zero.
    static void fillSlots(std::span<const Rain> rains, std::span<const int> firstSlots, double time,
        std::span<float> out);
};

} // namespace quillet
