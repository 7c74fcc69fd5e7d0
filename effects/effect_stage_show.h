// The record of one show on the stage, shared by the stage's sources.
#pragma once

#include <QMetaObject>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/task.h"
#include "effects/effect_stage.h"
#include "effects/overlay_window.h"
#include "platform/show_input.h"

namespace quillet {

struct EffectStage::Show {
    struct Entry {
        std::unique_ptr<OverlayWindow> window;
        std::shared_ptr<EffectSurface> surface;
        EffectScreen screen;
    };
    // Open from the moment the windows are up; marked only while signposts are on.
    struct Interval {
        std::uint64_t id = 0;
        bool ended = false;
        bool marked = false;
    };

    ScreenEffectScene scene;
    std::optional<std::uint32_t> displayID;
    bool preview = false;
    bool byShortcut = false;
    std::shared_ptr<EffectClock> clock;
    std::optional<double> headStart;
    Duration requestedAt;
    std::map<std::uint32_t, Entry> entries;
    double opacity = 1;
    bool isShown = false;
    bool translucent = true;
    std::vector<ShowInput::WatchPtr> monitors;
    std::vector<Task> tasks;
    QMetaObject::Connection heatWatch;
    Task rebuildTask;
    std::uint64_t signpostID = 0;
    std::optional<Interval> playInterval;

    bool isLeaving() const { return clock->leaving().has_value(); }
    // Drawn over a still of the screen, its own photo or ours for want of a
    // compositor: the picture goes stale when the desktop moves under it.
    bool overStill() const { return scene.freezesScreen || !translucent; }
};

} // namespace quillet
