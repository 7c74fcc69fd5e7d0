/*
 * Runs IslandVisibility on a hand-moved clock with one fake window per island, and checks when an
 * island opens, closes, slides away or is ordered out for a full-screen window. The fixture hands
 * its own fields to the services as callbacks, so a test assigns a field and then calls the method
 * that reads it. Waits queue in ManualSchedule and run only inside advance(), on the clock the
 * services also use. FakeSurface writes the end value of an animation straight into IslandState,
 * so the tests time the delays between steps and not the motion itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/manual_clock.h"
#include "notch/island_state.h"
#include "notch/island_visibility.h"
#include "platform/fake/fake_fullscreen_watch.h"
#include "platform/fake/fake_screens.h"
#include "platform/fake/log_capture.h"

namespace quillet {
namespace {

using Size = NotchGeometry::Size;
using Animated = IslandVisibility::Surface::Animated;

// The closed size on the plain screens that make() builds. Its width returns in the 159 by 2 strip
// of a pill hidden without a hint.
constexpr Size kClosedPill {159, 30};

// Waits on the manual clock, run in the order they fall due.
class ManualSchedule {
public:
    explicit ManualSchedule(std::shared_ptr<ManualClock> clock)
        : clock_(std::move(clock))
    {
    }

    // The due time is fixed from the clock at the moment of the call, so a wait added by a running
    // action counts from that action's own due time.
    void add(Duration delay, std::function<void()> action)
    {
        // The running number breaks ties: two waits due at the same moment run in the order they
        // were added.
        entries_.push_back({clock_->now() + delay, next_++, std::move(action)});
    }

    // Runs what falls due up to the new time, including waits that the actions themselves add on
    // the way, and leaves the clock exactly at the end.
    void advance(double seconds)
    {
        // Whole milliseconds, so that 0.34 s + 0.01 s is exactly 0.35 s.
        const Duration end = clock_->now() + Duration::milliseconds(std::llround(seconds * 1000));
        // The search starts afresh each time round, because the last action may have added a wait
        // that is due before the others.
        for (;;) {
            auto due = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                return a.due < b.due || (a.due == b.due && a.order < b.order);
            });
            // A wait due exactly at the end still runs. The tests rely on this when they stop 0.01
            // s short of a delay and then step onto it.
            if (due == entries_.end() || due->due > end)
                break;
            // The action must read its own due time and not the end of the step. A wait with no
            // delay leaves the clock where it is.
            if (due->due > clock_->now())
                clock_->advance(due->due - clock_->now());
            // Taken out and erased before it is called, since the action may call add(), which can
            // reallocate the vector and leave the iterator dangling.
            auto action = std::move(due->action);
            entries_.erase(due);
            action();
        }
        // Covers the time after the last action, or the whole step when nothing was due.
        clock_->advance(end - clock_->now());
    }

private:
    struct Entry {
        Duration due;
        int order;
        std::function<void()> action;
    };
    std::shared_ptr<ManualClock> clock_;
    std::vector<Entry> entries_;
    int next_ = 0;
};

// An island window that records what was done to it. Animations land at
// once, so the state shows where each one ends.
class FakeSurface final : public IslandVisibility::Surface {
public:
    explicit FakeSurface(IslandState& state)
        : state_(state)
    {
    }

    bool isVisible() const override { return visible; }
    void orderOut() override
    {
        visible = false;
        calls.push_back("out");
    }
    void orderFront() override
    {
        visible = true;
        calls.push_back("front");
    }
    void setFrameSize(Size size) override
    {
        frame = size;
        calls.push_back("frame");
    }
    // Nothing to do here: pointerInside changes only when a test sets it.
    void recheckPointer() override {}
    // Leaves no entry in calls, so an expected list such as "frame", "animate" says nothing about
    // when the target was set.
    void setHoverTarget(Size size) override { target = size; }
    bool isPointerInside() const override { return pointerInside; }
    void setAcceptsKeyboard(bool accepts) override { acceptsKeyboard = accepts; }
    void animate(Animated what, double to, double seconds) override
    {
        (what == Animated::openness ? state_.setOpenness(to) : state_.setHiddenAmount(to));
        animations.push_back({what, to, seconds});
        calls.push_back("animate");
    }
    void applySharing(bool hide) override { hiddenFromCapture = hide; }

    struct Animation {
        Animated what;
        double to;
        double seconds;
        // Compares the doubles exactly, so an expected duration has to be the same value that was
        // passed to animate().
        bool operator==(const Animation&) const = default;
    };

    bool visible = false;
    bool pointerInside = false;
    // Starts true, so a later false can only come from a call to setAcceptsKeyboard(false).
    bool acceptsKeyboard = true;
    // Empty until applySharing() is called, which keeps "never told" apart from "told not to
    // hide".
    std::optional<bool> hiddenFromCapture;
    Size frame {};
    Size target {};
    std::vector<std::string> calls;
    std::vector<Animation> animations;

private:
    IslandState& state_;
};

struct TestIsland {
    TestIsland(const ScreenInfo& screen)
        : state(NotchGeometry::of(screen), TimerDisplay::Ears::normal)
        , surface(state)
    {
    }
    // The surface holds a reference to this state, so the state comes first and outlives it.
    // Copying or moving a TestIsland would leave the new surface tied to the old state.
    IslandState state;
    FakeSurface surface;
};

class IslandVisibilityTest : public ::testing::Test {
public:
    IslandVisibilityTest()
    {
        IslandVisibility::Services services;
        services.clock = clock;
        // The callbacks capture the fixture and read its fields when called, so a test can change
        // a setting after the object is built.
        services.schedule = [this](Duration delay, std::function<void()> action) {
            schedule.add(delay, std::move(action));
        };
        // Answers only for the displays asked about, and counts the call so that a test can tell
        // how many readings were taken.
        services.fullScreenDisplays = [this](const std::vector<std::uint32_t>& ids) {
            ++readings;
            std::set<std::uint32_t> out;
            for (auto id : ids)
                if (fullScreen.count(id))
                    out.insert(id);
            return out;
        };
        services.hideInFullScreen = [this] { return hideInFullScreen; };
        services.pillHiding = [this] { return pillHiding; };
        services.hideFromCapture = [this] { return hideFromCapture; };
        services.islandHidden = [this](IslandVisibility::Island& island) { hiddenNotes.push_back(island.displayId); };
        visibility = std::make_unique<IslandVisibility>(std::move(services));
    }

    // Made as the controller makes an island: ordered in by its first reading.
    IslandVisibility::Island& make(std::uint32_t id, bool notched = false)
    {
        // Plain screens stand 2000 apart and are 1920 wide, so islands with different ids never
        // share screen space: id 1 starts at 2000, id 2 at 4000.
        const auto screen = notched ? FakeScreens::notched(0, 0, 1512, 982, 32, 600, 600, id)
                                    : FakeScreens::plain(double(id) * 2000, 0, 1920, 1080, id);
        // Use each id once per test: emplace keeps the existing entry for a repeated one. The heap
        // allocation gives the state and surface fixed addresses, which addIsland() receives as
        // raw pointers.
        auto& held = *made.emplace(id, std::make_unique<TestIsland>(screen)).first->second;
        auto& island = visibility->addIsland(id, &held.state, &held.surface);
        visibility->applyFullScreen(island, IslandVisibility::kIslandMade);
        return island;
    }
    FakeSurface& surface(std::uint32_t id) { return made.at(id)->surface; }
    IslandState& state(std::uint32_t id) { return made.at(id)->state; }

    void enter(IslandVisibility::Island& island)
    {
        // Set before the notification, so that a call to isPointerInside() made while it is
        // handled agrees with it.
        surface(island.displayId).pointerInside = true;
        visibility->hoverChanged(island, true);
    }
    void leave(IslandVisibility::Island& island)
    {
        surface(island.displayId).pointerInside = false;
        visibility->hoverChanged(island, false);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Built from the clock, so it has to be declared after it.
    ManualSchedule schedule {clock};
    std::set<std::uint32_t> fullScreen;
    bool hideInFullScreen = true;
    PillHiding pillHiding = PillHiding::show;
    bool hideFromCapture = false;
    int readings = 0;
    std::vector<std::uint32_t> hiddenNotes;
    std::map<std::uint32_t, std::unique_ptr<TestIsland>> made;
    // Declared last so that it is destroyed first, while the surfaces and states it was given
    // pointers to still exist.
    std::unique_ptr<IslandVisibility> visibility;
};

TEST_F(IslandVisibilityTest, AnIslandIsOrderedInByItsFirstReading)
{
    auto& island = make(1);
    // The fake starts out not visible, so this can only come from the reading made in make().
    EXPECT_TRUE(surface(1).visible);
    EXPECT_FALSE(island.hiddenForFullScreen);
}

TEST_F(IslandVisibilityTest, OpensAfterTheEnterDelayGrowingTheWindowFirst)
{
    auto& island = make(1);
    enter(island);
    leave(island);
    schedule.advance(0.1);
    enter(island);
    // Now 0.2 s after the first enter, with the pointer inside again. A wait left over from that
    // first visit would open the island here; the second visit would need until 0.3 s and ends
    // now.
    schedule.advance(0.1);
    leave(island);
    schedule.advance(1);
    EXPECT_FALSE(state(1).isOpen()) << "a pointer passing by opens nothing";

    surface(1).calls.clear();
    enter(island);
    schedule.advance(0.19);
    EXPECT_FALSE(state(1).isOpen());
    schedule.advance(0.01);
    EXPECT_TRUE(state(1).isOpen());
    EXPECT_EQ(surface(1).frame, state(1).openSize());
    EXPECT_EQ(surface(1).target, state(1).openSize());
    // The order matters: the window already has its open size when the growth starts. The exact
    // list also rules out a second resize.
    EXPECT_EQ(surface(1).calls, (std::vector<std::string> {"frame", "animate"}));
    EXPECT_EQ(surface(1).animations.back(), (FakeSurface::Animation {Animated::openness, 1, 0.32}));
}

TEST_F(IslandVisibilityTest, ClosesAfterTheLeaveDelayAndSettlesTheWindowAfterTheAnimation)
{
    auto& island = make(1);
    enter(island);
    schedule.advance(0.2);
    ASSERT_TRUE(state(1).isOpen());

    // Leaving and coming back within 0.35 s keeps it open.
    leave(island);
    // The leave wait would end at 0.35 s. The pointer returns at 0.3 s, and the full second after
    // that shows that the old wait no longer closes anything.
    schedule.advance(0.3);
    enter(island);
    schedule.advance(1);
    EXPECT_TRUE(state(1).isOpen());

    leave(island);
    schedule.advance(0.34);
    EXPECT_TRUE(state(1).isOpen());
    schedule.advance(0.01);
    EXPECT_FALSE(state(1).isOpen());
    EXPECT_EQ(surface(1).animations.back(), (FakeSurface::Animation {Animated::openness, 0, 0.28}));
    // The hover target shrinks as soon as the island closes, while the frame keeps its open size
    // until the animation is over.
    EXPECT_EQ(surface(1).target, kClosedPill);
    EXPECT_EQ(surface(1).frame, state(1).openSize()) << "the window shrinks only after the animation";
    // Long enough for the 0.28 s closing animation to end and the resize after it to happen.
    schedule.advance(0.33);
    EXPECT_EQ(surface(1).frame, kClosedPill);
}

TEST_F(IslandVisibilityTest, AMenuOrANoteKeepsTheIslandOpen)
{
    auto& island = make(1);
    enter(island);
    schedule.advance(0.2);

    island.isShowingMenu = true;
    leave(island);
    // Well past the 0.35 s leave delay, so it is the menu that holds the island open.
    schedule.advance(1);
    EXPECT_TRUE(state(1).isOpen());
    // The menu closed with the pointer outside.
    island.isShowingMenu = false;
    // Clearing the flag tells nobody, so the hover state is reported again to start a new leave
    // delay.
    visibility->hoverChanged(island, false);
    schedule.advance(0.35);
    EXPECT_FALSE(state(1).isOpen());

    enter(island);
    schedule.advance(0.2);
    // The content takes over the part of the menu flag: anything set here that needs an answer
    // outlasts the leave delay too.
    state(1).setContent(IslandContent::ask);
    leave(island);
    schedule.advance(1);
    EXPECT_TRUE(state(1).isOpen());
}

TEST_F(IslandVisibilityTest, APillSlidesAwayLeavingAHintAndComesBackWhenPointedAt)
{
    pillHiding = PillHiding::hint;
    auto& island = make(1);
    // The pill waits one second after it was ordered in: still there at 0.99 s, sliding at 1 s.
    schedule.advance(0.99);
    EXPECT_FALSE(island.isAutoHidden);
    schedule.advance(0.01);
    ASSERT_TRUE(island.isAutoHidden);
    EXPECT_EQ(surface(1).animations.back(), (FakeSurface::Animation {Animated::hiddenAmount, 1, 0.28}));
    // The hover target becomes the hint at the start of the slide, ahead of the frame.
    EXPECT_EQ(surface(1).target, IslandVisibility::kHintSize);
    EXPECT_EQ(surface(1).frame, Size {}) << "not resized before the slide ends";
    schedule.advance(0.33);
    EXPECT_EQ(surface(1).frame, IslandVisibility::kHintSize);

    // The pointer reaches the line: back over 0.32 s, open 0.52 s after it came.
    enter(island);
    EXPECT_FALSE(island.isAutoHidden);
    // The frame is back to full size before any time passes, so the pill has room to slide into.
    EXPECT_EQ(surface(1).frame, kClosedPill);
    EXPECT_EQ(surface(1).animations.back(), (FakeSurface::Animation {Animated::hiddenAmount, 0, 0.32}));
    // 0.32 s for the slide back plus the usual 0.2 s enter delay makes 0.52 s, checked on both
    // sides.
    schedule.advance(0.51);
    EXPECT_FALSE(state(1).isOpen());
    schedule.advance(0.01);
    EXPECT_TRUE(state(1).isOpen());
}

TEST_F(IslandVisibilityTest, SwitchingTheSettingResizesAHiddenPillAtOnceOrBringsItBack)
{
    pillHiding = PillHiding::hint;
    auto& island = make(1);
    // One second of waiting plus 0.33 s for the slide and the resize after it.
    schedule.advance(1.33);
    ASSERT_EQ(surface(1).frame, IslandVisibility::kHintSize);

    pillHiding = PillHiding::hidden;
    // The mode goes in as an argument and is also read through the pillHiding callback, so the
    // field is assigned first to keep the two the same.
    visibility->applyPillHiding(pillHiding);
    EXPECT_FALSE(island.leavesHint);
    // No time has passed since the call, so the resize does not wait for a slide.
    EXPECT_EQ(surface(1).frame, (Size {159, 2}));
    EXPECT_EQ(surface(1).target, (Size {159, 2}));
    EXPECT_TRUE(island.isAutoHidden);

    pillHiding = PillHiding::show;
    visibility->applyPillHiding(pillHiding);
    EXPECT_FALSE(island.isAutoHidden);
    EXPECT_EQ(surface(1).frame, kClosedPill);
    // Far beyond the one-second wait, to show that no new slide was queued under the "show"
    // setting.
    schedule.advance(5);
    EXPECT_FALSE(island.isAutoHidden);
}

TEST_F(IslandVisibilityTest, APillStaysWhileItIsNeeded)
{
    pillHiding = PillHiding::hidden;
    struct Case {
        const char* name;
        // Puts the island into the state that should keep it in place. Null marks the notched
        // case, where the screen alone is the reason.
        std::function<void(IslandVisibilityTest&, IslandVisibility::Island&)> need;
    };
    const Case cases[] = {
        {"a notch island", nullptr},
        {"notch drawings", [](auto& t, auto&) { t.visibility->setEffectsShowing(true); }},
        {"open", [](auto& t, auto& island) {
             // Opens by hovering, then clears the pointer without reporting it. No leave delay
             // starts, so the island stays open and "open" is tested apart from "the pointer on
             // it".
             t.enter(island);
             t.schedule.advance(0.2);
             t.surface(island.displayId).pointerInside = false;
         }},
        {"a note shown", [](auto& t, auto& island) { t.state(island.displayId).setContent(IslandContent::showBack); }},
        {"the pointer on it", [](auto& t, auto& island) { t.surface(island.displayId).pointerInside = true; }},
    };
    // Each case gets a new id, because the fixture keeps one island per id and the earlier ones
    // stay registered.
    std::uint32_t id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting belongs to the shared object and not to one island, so the "notch drawings"
        // case would otherwise carry over into the next ones.
        visibility->setEffectsShowing(false);
        auto& island = make(++id, /*notched=*/c.need == nullptr);
        if (c.need) {
            c.need(*this, island);
            // Most needs are set directly on the fakes, which notify nobody, so the island is told
            // to look again.
            visibility->updateAutoHide(island);
        }
        // Three times the one-second wait, so a pill free to hide would have gone by now.
        schedule.advance(3);
        EXPECT_FALSE(island.isAutoHidden);
        EXPECT_FALSE(visibility->canAutoHide(island));
    }
}

TEST_F(IslandVisibilityTest, AFullScreenWindowHidesTheIslandOfItsDisplayUntilASecondReadingAgrees)
{
    LogCapture log;
    make(1);
    auto& second = make(2);
    enter(second);
    schedule.advance(0.2);
    // Together with the open state and the keyboard, this gives the hiding something to undo in
    // every field checked below.
    state(2).setContent(IslandContent::ask);
    second.surface->setAcceptsKeyboard(true);
    log.clear();

    fullScreen = {2};
    // One full-screen reading is enough to hide. Only showing again needs a second one.
    visibility->spaceChanged(IslandVisibility::kSpaceChanged);
    EXPECT_FALSE(surface(2).visible);
    EXPECT_TRUE(surface(1).visible);
    // Put back closed, showing the timer, with the note told.
    EXPECT_FALSE(state(2).isOpen());
    EXPECT_EQ(state(2).openness(), 0);
    EXPECT_EQ(state(2).content(), IslandContent::timer);
    EXPECT_FALSE(surface(2).acceptsKeyboard);
    EXPECT_EQ(surface(2).frame, kClosedPill);
    // Only display 2 is reported; island 1 was read in the same pass and stays.
    EXPECT_EQ(hiddenNotes, std::vector<std::uint32_t> {2});
    // Reaches the second look, which comes 0.7 s after a change. It finds the same state and logs
    // nothing more.
    schedule.advance(0.7);
    EXPECT_FALSE(surface(2).visible);
    EXPECT_EQ(log.messages(QStringLiteral("app")),
        (std::vector<QString> {QStringLiteral("Full-screen displays: 1"),
            QStringLiteral("Notch hidden: full-screen app on this display (Space changed)")}))
        << "the second look changes nothing";

    log.clear();
    fullScreen.clear();
    visibility->spaceChanged(IslandVisibility::kAppActivated);
    EXPECT_FALSE(surface(2).visible);
    // The first clear reading starts a 0.35 s confirmation. The island is still out at 0.34 s and
    // comes back on the reading at 0.35 s.
    schedule.advance(0.34);
    EXPECT_FALSE(surface(2).visible);
    schedule.advance(0.01);
    EXPECT_TRUE(surface(2).visible);
    EXPECT_EQ(log.messages(QStringLiteral("app")),
        (std::vector<QString> {QStringLiteral("Full-screen displays: 0"),
            QStringLiteral("Notch stays hidden: first \"no full-screen app\" reading (app activated), waiting to confirm"),
            QStringLiteral("Notch shown: no full-screen app on this display (confirming)")}));
}

TEST_F(IslandVisibilityTest, AFullScreenReadingDuringTheConfirmationStartsItOver)
{
    LogCapture log;
    auto& island = make(1);
    fullScreen = {1};
    visibility->spaceChanged(IslandVisibility::kSpaceChanged);
    fullScreen.clear();
    // Takes a single reading without queuing a second look. This first clear one sets
    // fullScreenAgreeSince.
    visibility->refreshFullScreen(IslandVisibility::kSpaceChanged);
    ASSERT_TRUE(island.fullScreenAgreeSince);
    fullScreen = {1};
    schedule.advance(0.2);
    visibility->refreshFullScreen(IslandVisibility::kAppActivated);
    EXPECT_FALSE(island.fullScreenAgreeSince);
    // Goes past 0.35 s after the clear reading, where the confirmation would have shown the
    // island.
    schedule.advance(0.2); // the confirmation reading finds it full screen
    EXPECT_FALSE(surface(1).visible);

    fullScreen.clear();
    log.clear();
    visibility->refreshFullScreen(IslandVisibility::kAppActivated);
    // The word "first" is the point: the clear reading from before the interruption no longer
    // counts, so this one has to be confirmed in turn.
    EXPECT_TRUE(log.contains(QStringLiteral("app"),
        QStringLiteral("Notch stays hidden: first \"no full-screen app\" reading (app activated), waiting to confirm")));
    EXPECT_FALSE(surface(1).visible);
}

TEST_F(IslandVisibilityTest, ABurstOfChangesGivesOneSecondLookAfterTheLast)
{
    make(1);
    // make() has already taken a reading of its own.
    readings = 0;
    for (int i = 0; i < 3; ++i) {
        visibility->spaceChanged(IslandVisibility::kSpaceChanged);
        schedule.advance(0.3);
    }
    EXPECT_EQ(readings, 3);
    // The changes came at 0, 0.3 and 0.6 s and the clock stands at 0.9 s. The look due 0.7 s after
    // the last one falls at 1.3 s, so this stops at 1.29 s.
    schedule.advance(0.39);
    EXPECT_EQ(readings, 3);
    schedule.advance(0.01);
    EXPECT_EQ(readings, 4);
    schedule.advance(5);
    EXPECT_EQ(readings, 4);
}

TEST_F(IslandVisibilityTest, TheSettingShowsOrHidesAtOnce)
{
    LogCapture log;
    make(1);
    fullScreen = {1};
    visibility->spaceChanged(IslandVisibility::kSpaceChanged);
    ASSERT_FALSE(surface(1).visible);

    hideInFullScreen = false;
    // The display is still full screen. A changed setting takes effect on this one reading,
    // without the 0.35 s confirmation.
    visibility->refreshFullScreen(IslandVisibility::kSettingChanged);
    EXPECT_TRUE(surface(1).visible);
    EXPECT_TRUE(log.contains(
        QStringLiteral("app"), QStringLiteral("Notch shown: no full-screen app on this display (setting changed)")));
    // With the setting off the set is empty, even though the service would still report display 1.
    EXPECT_TRUE(visibility->fullScreenDisplays().empty());

    hideInFullScreen = true;
    visibility->refreshFullScreen(IslandVisibility::kSettingChanged);
    EXPECT_FALSE(surface(1).visible);
}

TEST_F(IslandVisibilityTest, FullScreenHidingResetsAnAutoHiddenPillAndCancelsItsWaits)
{
    pillHiding = PillHiding::hint;
    auto& island = make(1);
    schedule.advance(1.5);
    ASSERT_TRUE(island.isAutoHidden);
    fullScreen = {1};
    visibility->spaceChanged(IslandVisibility::kSpaceChanged);
    EXPECT_FALSE(island.isAutoHidden);
    EXPECT_EQ(state(1).hiddenAmount(), 0);
    EXPECT_EQ(surface(1).frame, kClosedPill);
    // Covers the second look as well as the one-second auto-hide wait; neither may start a slide
    // while the window is out.
    schedule.advance(5);
    EXPECT_FALSE(island.isAutoHidden) << "an ordered-out pill does not slide";
}

TEST_F(IslandVisibilityTest, WaitsThatFindTheirIslandOrOwnerGoneDoNothing)
{
    pillHiding = PillHiding::hint;
    auto& island = make(1);
    enter(island);
    leave(island);
    // Three waits may be pending here: the auto-hide one from make() and those of entering and
    // leaving. The surface itself lives on in the fixture, so it can still be checked.
    visibility->removeIsland(1);
    schedule.advance(2);
    EXPECT_EQ(surface(1).animations.size(), 0u);

    auto& other = make(2);
    enter(other);
    // The schedule still holds the queued actions and runs them below, after their owner has been
    // destroyed.
    visibility.reset();
    schedule.advance(2);
    EXPECT_FALSE(state(2).isOpen());
}

TEST_F(IslandVisibilityTest, TheCaptureSettingReachesEveryIslandAndSaysItCannotWorkHere)
{
    LogCapture log;
    make(1);
    make(2);
    hideFromCapture = true;
    visibility->applyHideFromCapture();
    // Applied twice on two islands, yet the message below is expected once.
    visibility->applyHideFromCapture();
    EXPECT_EQ(surface(1).hiddenFromCapture, true);
    EXPECT_EQ(surface(2).hiddenFromCapture, true);
    EXPECT_EQ(log.messages(QStringLiteral("app")),
        std::vector<QString> {QStringLiteral("Hide from capture is not available on this system")});
}

TEST_F(IslandVisibilityTest, WatchChangesReadAtOnceWithTheirReasons)
{
    LogCapture log;
    FakeFullScreenWatch watch;
    visibility->follow(watch);
    make(1);
    struct Case {
        FullScreenWatch::Change change;
        const char* reason;
    };
    for (const Case& c : {Case {FullScreenWatch::Change::activeWindow, "app activated"},
             Case {FullScreenWatch::Change::desktop, "Space changed"},
             Case {FullScreenWatch::Change::windowState, "Space changed"}}) {
        fullScreen = {1};
        watch.change(c.change);
        EXPECT_TRUE(visibility->secondLookPending());
        EXPECT_TRUE(log.contains(QStringLiteral("app"),
            QStringLiteral("Notch hidden: full-screen app on this display (%1)").arg(QLatin1String(c.reason))));
        fullScreen.clear();
        // The "setting changed" reason shows the island at once, so the round does not have to
        // wait for a confirmation.
        visibility->refreshFullScreen(IslandVisibility::kSettingChanged);
        // Lets the pending second look run out, so it cannot fall into the next round.
        schedule.advance(1);
        ASSERT_TRUE(surface(1).visible);
        log.clear();
    }
}

} // namespace
} // namespace quillet
