/*
 * Decides from instants and flags passed in when a break cover may appear, what it may do and when
 * it must go. The static rules keep no state; the others measure from the showing that shown or
 * returnAfterWake sets up. Two scales are in play: clock instants, and the cover timeline, which
 * is the time since shown plus a starting offset.
 */
#include "core/cover_rules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/break_cover_timeline.h"

namespace quillet {

bool CoverRules::tooSoonAfterLaunch(double madeAt, double now) { return now - madeAt < kLaunchGuard; }

double CoverRules::limitFor(double focusLeft, double nextBreak)
{
    // A negative focus time counts as 0, so it cannot shorten the limit: -3 with a break of 300
    // gives 330.
    return std::max(focusLeft, 0.0) + nextBreak + kLimitSlack;
}

CoverRules::StageStart CoverRules::stageStart(std::optional<ScreenEffect> effect, bool stageHasShow,
    bool stagePlaying, bool stageCanHandOver, const LookTable& look)
{
    // Red alert on the cover is its own recipe, never the stage's show.
    if (!effect || *effect == ScreenEffect::redAlert || !stageHasShow)
        return {};
    // A playing stage is waited for even if it cannot hand over; the timeline then starts at 0.
    return {stagePlaying, stagePlaying && stageCanHandOver ? BreakCoverTimeline::carriedStart(look) : 0.0};
}

bool CoverRules::comesBackAfterWake(bool breakRunning, bool cameraInUse, bool microphoneInUse, double remaining)
{
    return breakRunning && !cameraInUse && !microphoneInUse && remaining >= kWakeLeastLeft;
}

std::int64_t CoverRules::announcedMinutes(std::int64_t breakSeconds) { return std::max<std::int64_t>(1, breakSeconds / 60); }

bool CoverRules::roundsMove(const std::optional<std::vector<double>>& shown, const std::vector<double>& next)
{
    if (!shown)
        return true;
    if (*shown == next)
        return false;
    // Compares totals, not single rounds: from {1, 0.5} to {1, 0.25} is a step back and is
    // refused, while different rounds with an equal total are accepted.
    return std::accumulate(next.begin(), next.end(), 0.0) >= std::accumulate(shown->begin(), shown->end(), 0.0);
}

std::optional<WallDate> CoverRules::breakEndsAt(std::optional<WallDate> shown, bool breakRunning, bool breakPaused,
    WallDate now, double remaining)
{
    if (breakRunning) {
        const WallDate end = now.plusSeconds(remaining);
        // Compares with the date on show, not the last one computed, so slow drift adds up and
        // moves the end once it exceeds the slack.
        if (shown && std::fabs(end.secondsSince(*shown)) <= kBreakEndSlack)
            return shown;
        return end;
    }
    if (breakPaused)
        return std::nullopt;
    return shown;
}

CoverRules CoverRules::shown(double now, double timelineStart, double limit, const LookTable& look)
{
    CoverRules rules;
    rules.shownAt_ = now;
    rules.timelineStart_ = timelineStart;
    rules.limit_ = limit;
    rules.escapeHideAt_ = BreakCoverTimeline::escapeHidesAt(look);
    rules.lastGrab_ = now;
    return rules;
}

void CoverRules::returnAfterWake(double now, double remaining, const LookTable& look)
{
    // Set before escapeHideAt_, which builds on it. The timeline now reads kWakeShownBefore past
    // settled, so the drawn Esc key stays for escapeStays from the wake.
    timelineStart_ = BreakCoverTimeline::settledAt(look);
    shownAt_ = now - kWakeShownBefore;
    escapeHideAt_ = timelineStart_ + kWakeShownBefore + BreakCoverTimeline::escapeStays(look);
    // Measured from the backdated shownAt_: with 100 s left the limit is 136, which is 130 s after
    // the wake.
    limit_ = remaining + kWakeShownBefore + kLimitSlack;
    // Time asleep is not time without a way out.
    brokenSince_.reset();
}

bool CoverRules::triesHotKey(double now, bool registered) const
{
    if (registered || sinceShown(now) < kHotKeyFrom)
        return false;
    return !escapeRefusedAt_ || now - *escapeRefusedAt_ >= kHotKeyRetry;
}

bool CoverRules::hotKeyRefused(double now)
{
    // Must be read before the refusal is stored, or no refusal would count as the first.
    const bool first = !escapeRefusedAt_;
    escapeRefusedAt_ = now;
    return first;
}

bool CoverRules::catches(double now, bool breakRunning) const
{
    return breakRunning && sinceShown(now) >= kCatchingFrom;
}

bool CoverRules::regrabsKeyboard(double now, bool someWindowHasKeyboard) const
{
    return !someWindowHasKeyboard && now - lastGrab_ >= kRegrabAfter;
}

bool CoverRules::noWayOut(double now, bool wayOutWorks)
{
    if (wayOutWorks) {
        brokenSince_.reset();
        return false;
    }
    // The first failing call only starts the count. Failing at 10, working at 11 and failing again
    // from 12 gives true at 14, not 12.
    if (!brokenSince_)
        brokenSince_ = now;
    return now - *brokenSince_ >= kNoWayOutFor;
}

// On the timeline scale, and never shortened: at 40, a hide time of 43 becomes 45, but 60 stays.
void CoverRules::revealEscape(double now) { escapeHideAt_ = std::max(escapeHideAt_, timeline(now) + kRevealFor); }

} // namespace quillet
