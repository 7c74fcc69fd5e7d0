// The settings window's back and forward stacks, the nearest place last.
// Together they hold at most kLimit places.
#pragma once

#include <cstddef>
#include <vector>

#include "core/settings_place.h"

namespace quillet {

struct SettingsHistory {
    static constexpr std::size_t kLimit = 50;

    std::vector<SettingsPlace> backStack;
    std::vector<SettingsPlace> forwardStack;

    bool operator==(const SettingsHistory&) const = default;

    // Records a place left behind: appended unless it is already the nearest,
    // the oldest dropped beyond the limit, and the forward stack emptied in
    // every case.
    void push(const SettingsPlace& place);
};

} // namespace quillet
