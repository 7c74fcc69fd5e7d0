// The time rules of the break cover, so its controller only asks: the launch
// guard, how long a showing may stay, the wait for the stage's effect, the
// Esc hot key and its retry, catching and keeping the keyboard, the
// no-way-out guard, the drawn Esc key's reveal and the return after a wake.
// Instants are seconds on the controller's monotonic clock; nothing here
// reads a clock.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/look_table.h"
#include "core/screen_effect.h"
#include "core/wall_date.h"

namespace quillet {

class CoverRules {
public:
    // No cover this soon after the controller was made (the program just opened).
    static constexpr double kLaunchGuard = 5;
    // Added to focus left and the break for the longest a cover may stay.
    static constexpr double kLimitSlack = 30;
    // How long the cover waits for the stage to hand its show over.
    static constexpr double kStageWait = 3;
    static constexpr double kHotKeyFrom = 3.5;
    static constexpr double kHotKeyRetry = 1;
    static constexpr double kCatchingFrom = 6;
    static constexpr double kRegrabAfter = 1;
    static constexpr double kNoWayOutFor = 2;
    // A click keeps the drawn Esc key at least this long.
    static constexpr double kRevealFor = 5;
    // A cover comes back after a wake only with this much break left...
    static constexpr double kWakeLeastLeft = 30;
    // ...and counts as shown this long before the wake, so the hot key and
    // catching start at the first tick.
    static constexpr double kWakeShownBefore = 6;
    // The countdown's end moves only for a change larger than this.
    static constexpr double kBreakEndSlack = 0.5;

    struct StageStart {
        bool awaitsStage = false;
        double timelineStart = 0;
        bool operator==(const StageStart&) const = default;
    };

    // Seconds since the controller was made below kLaunchGuard.
    static bool tooSoonAfterLaunch(double madeAt, double now);
    // max(focus left, 0) + the next break + kLimitSlack.
    static double limitFor(double focusLeft, double nextBreak);
    // Whether the cover waits for the stage's show and where its timeline
    // starts. `stageHasShow`: the stage has a show that is neither a preview
    // nor a play from the keyboard shortcut. No effect and red alert never wait.
    static StageStart stageStart(std::optional<ScreenEffect> effect, bool stageHasShow, bool stagePlaying,
        bool stageCanHandOver, const LookTable& look = LookTable::standard());
    // `breakRunning`: a break, not done, not paused.
    static bool comesBackAfterWake(bool breakRunning, bool cameraInUse, bool microphoneInUse, double remaining);
    // The minutes the announcement names: whole minutes, at least 1.
    static std::int64_t announcedMinutes(std::int64_t breakSeconds);
    // Whether a new timer display replaces the shown rounds: the rounds never
    // step back while the cover is up. No shown rounds: always.
    static bool roundsMove(const std::optional<std::vector<double>>& shown, const std::vector<double>& next);
    // Where the countdown ends, re-derived from the engine each tick so a
    // pause and resume under the cover moves it: now + remaining while the
    // break runs (kept when within kBreakEndSlack), none while it is paused
    // (the words then show the fixed time left), unchanged otherwise.
    static std::optional<WallDate> breakEndsAt(std::optional<WallDate> shown, bool breakRunning, bool breakPaused,
        WallDate now, double remaining);

    CoverRules() = default;
    // A fresh showing.
    static CoverRules shown(double now, double timelineStart, double limit, const LookTable& look = LookTable::standard());

    // Back after a wake with `remaining` seconds of break: every layer at
    // its full level, shown kWakeShownBefore ago, the limit counted from
    // then. A no-way-out count from before the sleep is dropped.
    void returnAfterWake(double now, double remaining, const LookTable& look = LookTable::standard());

    double shownAt() const { return shownAt_; }
    double timelineStart() const { return timelineStart_; }
    double limit() const { return limit_; }
    double escapeHideAt() const { return escapeHideAt_; }
    std::optional<double> brokenSince() const { return brokenSince_; }
    std::optional<double> escapeRefusedAt() const { return escapeRefusedAt_; }
    double lastGrab() const { return lastGrab_; }

    double sinceShown(double now) const { return now - shownAt_; }
    // Seconds on the cover timeline.
    double timeline(double now) const { return timelineStart_ + sinceShown(now); }
    bool escapeShown(double now) const { return timeline(now) < escapeHideAt_; }
    bool pastLimit(double now) const { return sinceShown(now) > limit_; }
    // While the stage still plays a show it may hand over.
    bool waitsForStage(double now) const { return sinceShown(now) <= kStageWait; }

    // From kHotKeyFrom on, while not registered, and not within
    // kHotKeyRetry of the last refusal.
    bool triesHotKey(double now, bool registered) const;
    // Notes a refusal; true for the first of the showing, the one to log.
    bool hotKeyRefused(double now);

    // From kCatchingFrom on, and only while the break runs.
    bool catches(double now, bool breakRunning) const;
    // No cover window holds the keyboard and the last grab is kRegrabAfter old.
    bool regrabsKeyboard(double now, bool someWindowHasKeyboard) const;
    void keyboardGrabbed(double now) { lastGrab_ = now; }
    // A cover window took the keyboard: a way out works.
    void keyboardGained() { brokenSince_.reset(); }
    // True when no way out has worked for kNoWayOutFor: the cover must go.
    bool noWayOut(double now, bool wayOutWorks);

    // A click on a cover window: the drawn Esc key shows at least kRevealFor more.
    void revealEscape(double now);

    bool operator==(const CoverRules&) const = default;

private:
    double shownAt_ = 0;
    double timelineStart_ = 0;
    double limit_ = 0;
    double escapeHideAt_ = 0;
    double lastGrab_ = 0;
    std::optional<double> brokenSince_;
    std::optional<double> escapeRefusedAt_;
};

} // namespace quillet
