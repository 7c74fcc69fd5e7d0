// When a countdown is redrawn: once a second, 50 ms after each whole second
// counted from the anchor. With the running phase's wall-clock end as the
// anchor, every redraw falls just after the seconds left change, so each one
// shows a new second.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <ranges>

#include "core/wall_date.h"

namespace quillet {

class FocusEngine;

struct CountdownSchedule {
    // Seconds after the whole second at which a redraw falls.
    static constexpr double kRedrawDelay = 0.05;

    std::optional<WallDate> anchor;

    // The schedule a view of `engine` follows: anchored at the phase's
    // wall-clock end while it runs; paused, held or idle, it is drawn once.
    static CountdownSchedule following(const FocusEngine& engine);

    struct End {};

    class Iterator {
    public:
        using value_type = WallDate;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        Iterator() = default;
        Iterator(WallDate start, std::optional<WallDate> firstTick) : start_(start), firstTick_(firstTick) {}

        WallDate operator*() const;
        Iterator& operator++()
        {
            ++index_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const = default;
        bool operator==(End) const { return index_ > 0 && !firstTick_; }

    private:
        WallDate start_;
        std::optional<WallDate> firstTick_;
        std::size_t index_ = 0;
    };

    // The redraw dates from `start` on: `start` itself, then (with an
    // anchor) every second without end. The sequence is lazy.
    class Entries : public std::ranges::view_interface<Entries> {
    public:
        Entries() = default;
        Entries(const CountdownSchedule& schedule, WallDate start);
        Iterator begin() const;
        End end() const { return {}; }

    private:
        WallDate start_;
        std::optional<WallDate> firstTick_;
    };

    Entries entries(WallDate from) const { return Entries(*this, from); }

    bool operator==(const CountdownSchedule&) const = default;
};

} // namespace quillet
