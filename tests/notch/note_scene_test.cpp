/*
 * Runs a NoteScene and an IslandVisibility over two fake islands and checks what happens to their
 * panels when a note comes and goes or the drawings start and stop. The scene acts on a
 * RecordingSurface, which keeps the last value it was given and applies animations at once to its
 * IslandState. Delayed steps from both objects land in one list of waits, and these run only
 * inside advance(). Island ids 1 and 2 belong to state and surface 0 and 1, and island 1 is the
 * main one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/manual_clock.h"
#include "notch/island_state.h"
#include "notch/notch_effect_window.h"
#include "notch/note_scene.h"

namespace quillet {
namespace {

using Content = Breadcrumb::Content;

// An island's windows, written down.
class RecordingSurface final : public NoteScene::Surface {
public:
    // The state must be the one registered for the same island, because animate() writes to it; it
    // is not owned here.
    explicit RecordingSurface(IslandState& state) : state_(state) {}

    bool isVisible() const override { return visible; }
    void orderOut() override { visible = false; }
    void orderFront() override { visible = true; }
    void setFrameSize(NotchGeometry::Size size) override { frame = size; }
    void recheckPointer() override {}
    void setHoverTarget(NotchGeometry::Size size) override { hoverTarget = size; }
    bool isPointerInside() const override { return pointerInside; }
    void setAcceptsKeyboard(bool accepts) override { acceptsKeyboard = accepts; }
    // Jumps straight to the target, so a test can read the state right after a call. The duration
    // is only noted and no clock has to move for it.
    void animate(Animated what, double to, double seconds) override
    {
        (what == Animated::openness ? state_.setOpenness(to) : state_.setHiddenAmount(to));
        lastSeconds = seconds;
    }
    void applySharing(bool) override {}
    NotchGeometry::Size frameSize() const override { return frame; }
    bool isKey() const override { return key; }
    // The keyboard is taken only if the panel accepts it at that moment, so
    // setAcceptsKeyboard(true) has to come first. Giving it up works at any time.
    void takeKeyboard() override { key = acceptsKeyboard; }
    void giveUpKeyboard() override { key = false; }
    bool hasEffectWindow() const override { return effectWindow; }
    void showEffectWindow() override
    {
        // Counts windows really made: showing one that is already there leaves the count alone,
        // which lets a test tell reuse from making a new one.
        if (!effectWindow)
            ++effectWindowsMade;
        effectWindow = true;
    }
    void removeEffectWindow() override { effectWindow = false; }
    // An empty function removes the handler, after which pressEscape() returns false.
    void setEscapeHandler(std::function<void()> onEscape) override { escape = std::move(onEscape); }

    // Esc pressed in this panel: true when something took it.
    bool pressEscape()
    {
        if (!escape)
            return false;
        escape();
        return true;
    }

    bool visible = true;
    bool pointerInside = false;
    bool acceptsKeyboard = false;
    bool key = false;
    bool effectWindow = false;
    int effectWindowsMade = 0;
    double lastSeconds = -1;
    NotchGeometry::Size frame {159, 30};
    NotchGeometry::Size hoverTarget;
    std::function<void()> escape;

private:
    IslandState& state_;
};

class NoteSceneTest : public ::testing::Test {
protected:
    // A delayed action with the absolute clock time at which it falls due.
    struct Wait {
        Duration at;
        std::function<void()> action;
    };

    NoteSceneTest()
    {
        IslandVisibility::Services services;
        services.clock = clock;
        // Hands out no means to cancel, so a wait that has become pointless still runs. Whoever
        // armed it has to notice that and do nothing.
        services.schedule = [this](Duration d, std::function<void()> a) { waits.push_back({clock->now() + d, a}); };
        services.fullScreenDisplays = [](const std::vector<std::uint32_t>&) { return std::set<std::uint32_t> {}; };
        services.hideInFullScreen = [] { return false; };
        services.pillHiding = [] { return PillHiding::show; };
        services.hideFromCapture = [] { return false; };
        visibility = std::make_unique<IslandVisibility>(services);

        NoteScene::Services sceneServices;
        sceneServices.visibility = visibility.get();
        // The same function as above, so the scene and the visibility share one list of waits and
        // one clock.
        sceneServices.schedule = services.schedule;
        sceneServices.islands = [this] {
            std::vector<IslandVisibility::Island*> all;
            for (auto id : {1u, 2u})
                if (auto* island = visibility->island(id))
                    all.push_back(island);
            return all;
        };
        sceneServices.mainIsland = [this] { return visibility->island(1); };
        // The reports are only counted. Nothing here answers them with a new scene, so a test has
        // to call sceneChanged() itself to end a note.
        sceneServices.islandWasHidden = [this] { ++hiddenReports; };
        sceneServices.skipNote = [this] { ++skips; };
        scene = std::make_unique<NoteScene>(sceneServices);

        for (auto id : {1u, 2u}) {
            states.push_back(std::make_unique<IslandState>(NotchGeometry {}, TimerDisplay::Ears::normal));
            // The visibility keeps plain pointers to both objects. They are held through
            // unique_ptr so that their addresses stay the same when the vectors grow.
            surfaces.push_back(std::make_unique<RecordingSurface>(*states.back()));
            visibility->addIsland(id, states.back().get(), surfaces.back().get());
        }
    }

    // Moves the clock in one jump and then runs what is due, in the order it was armed and not by
    // due time. A wait armed by an action counts from the new time, so a chain of delays needs
    // several calls.
    void advance(Duration by)
    {
        clock->advance(by);
        for (bool any = true; any;) {
            any = false;
            for (std::size_t i = 0; i < waits.size(); ++i)
                if (waits[i].at <= clock->now()) {
                    // The action is taken out and erased before it runs, because it may add to
                    // waits and move the elements. For the same reason the scan starts over after
                    // each one.
                    auto action = std::move(waits[i].action);
                    waits.erase(waits.begin() + std::ptrdiff_t(i));
                    action();
                    any = true;
                    break;
                }
        }
    }

    IslandState& state(std::size_t i) { return *states[i]; }
    RecordingSurface& surface(std::size_t i) { return *surfaces[i]; }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(Duration::seconds(100));
    std::vector<Wait> waits;
    std::unique_ptr<IslandVisibility> visibility;
    std::unique_ptr<NoteScene> scene;
    std::vector<std::unique_ptr<IslandState>> states;
    std::vector<std::unique_ptr<RecordingSurface>> surfaces;
    int hiddenReports = 0;
    int skips = 0;
};

TEST(NotchEffectWindowFrame, SurroundsTheOpenTimerWithRoomForTheDrawings)
{
    const NotchGeometry notch {NotchGeometry::Kind::notch, {200, 32}, 756, 982};
    // The frame hangs from the top edge at 982 and is centred on 756. The open timer of 440 by 160
    // plus 96 and 48 gives 536 by 208, so x is 756 − 268 and y, the lower edge, is 982 − 208.
    const Rect frame = NotchEffectWindow::frameFor(notch);
    EXPECT_EQ(frame, (Rect {756 - 268, 982 - 208, 536, 208}));
    // A pill: max(150 + 9, 440) + 96 by max(30 + 128, 160) + 48.
    const NotchGeometry pill {NotchGeometry::Kind::pill, NotchGeometry::kPillBody, 960, 0};
    EXPECT_EQ(NotchEffectWindow::windowRect(NotchEffectWindow::frameFor(pill)), QRect(692, 0, 536, 208));
}

TEST_F(NoteSceneTest, AskingOpensTheMainIslandTakesTheKeyboardAndEscSkipsOnce)
{
    scene->sceneChanged({Content::asking, true});
    EXPECT_EQ(scene->noteIsland(), 1u);
    EXPECT_EQ(state(0).content(), IslandContent::ask);
    EXPECT_TRUE(state(0).isOpen());
    EXPECT_EQ(surface(0).frame, (NotchGeometry::Size {500, 236}));
    EXPECT_TRUE(surface(0).key);
    // Only the island that holds the note has an Esc handler.
    EXPECT_FALSE(surface(1).pressEscape());

    EXPECT_TRUE(surface(0).pressEscape());
    // Esc only reports the skip; the island closes when the next scene brings no note.
    EXPECT_EQ(skips, 1);

    scene->sceneChanged({Content::none, false});
    EXPECT_EQ(state(0).content(), IslandContent::timer);
    EXPECT_FALSE(state(0).isOpen());
    EXPECT_FALSE(surface(0).key);
    EXPECT_FALSE(surface(0).acceptsKeyboard);
    // Esc after the note reaches no handler.
    EXPECT_FALSE(surface(0).pressEscape());
    EXPECT_EQ(skips, 1);
    // It closes in 0.28 s and the panel shrinks 0.33 s later.
    EXPECT_DOUBLE_EQ(surface(0).lastSeconds, 0.28);
    // The panel keeps its large frame until after the 0.28 s closing animation, so the island is
    // not cut off on the way. The wait is due at 330 ms: nothing happens at 320, and the shrink
    // comes at exactly 330.
    advance(Duration::milliseconds(320));
    EXPECT_EQ(surface(0).frame, (NotchGeometry::Size {500, 236}));
    advance(Duration::milliseconds(10));
    EXPECT_EQ(surface(0).frame, (NotchGeometry::Size {159, 30}));
}

TEST_F(NoteSceneTest, ANoteEndingUnderThePointerLeavesTheIslandOpenOnTheTimer)
{
    scene->sceneChanged({Content::showingBack, false});
    EXPECT_EQ(state(0).content(), IslandContent::showBack);
    EXPECT_FALSE(surface(0).acceptsKeyboard);
    surface(0).pointerInside = true;
    scene->sceneChanged({Content::none, false});
    EXPECT_TRUE(state(0).isOpen());
    EXPECT_EQ(state(0).content(), IslandContent::timer);
    advance(Duration::milliseconds(370));
    // This is the size of the open timer, not the closed 159 by 30, since the pointer kept the
    // island open.
    EXPECT_EQ(surface(0).frame, (NotchGeometry::Size {440, 160}));
}

TEST_F(NoteSceneTest, ANoteForAHiddenMainIslandIsRefused)
{
    // Hides only the panel. The visibility still lists the island, so the scene has to ask the
    // surface whether it can be seen.
    surface(0).visible = false;
    scene->sceneChanged({Content::asking, true});
    EXPECT_EQ(hiddenReports, 1);
    EXPECT_FALSE(scene->noteIsland());
    EXPECT_EQ(state(0).content(), IslandContent::timer);
}

TEST_F(NoteSceneTest, TheIslandOfTheNoteGoingAwayTellsTheNote)
{
    scene->sceneChanged({Content::asking, true});
    scene->islandRemoved(*visibility->island(1));
    EXPECT_EQ(hiddenReports, 1);
    EXPECT_FALSE(scene->noteIsland());
    EXPECT_FALSE(surface(0).pressEscape());
}

TEST_F(NoteSceneTest, EffectWindowsStayForAMomentAfterTheDrawingsStopAndAreReused)
{
    scene->effectsShowingChanged(true);
    EXPECT_TRUE(surface(0).effectWindow);
    EXPECT_TRUE(surface(1).effectWindow);

    scene->effectsShowingChanged(false);
    // 10 ms short of the 0.3 s after which the window is removed.
    advance(Duration::milliseconds(290));
    EXPECT_TRUE(surface(0).effectWindow);
    // Back within 0.3 s: the removal is cancelled and the window kept.
    scene->effectsShowingChanged(true);
    // Now 390 ms after the stop, so the old removal wait has come due at 300 ms and must have left
    // the window alone.
    advance(Duration::milliseconds(100));
    EXPECT_TRUE(surface(0).effectWindow);
    EXPECT_EQ(surface(0).effectWindowsMade, 1);

    scene->effectsShowingChanged(false);
    advance(Duration::milliseconds(300));
    EXPECT_FALSE(surface(0).effectWindow);
    EXPECT_FALSE(surface(1).effectWindow);
    scene->effectsShowingChanged(true);
    EXPECT_EQ(surface(0).effectWindowsMade, 2);
}

TEST_F(NoteSceneTest, AnIslandOutOfSightLosesItsEffectWindowAtOnce)
{
    scene->effectsShowingChanged(true);
    surface(1).visible = false;
    // Setting the field on the fake tells nobody, so the scene is asked to look again. The window
    // goes without the 0.3 s wait, hence no removal is pending.
    scene->updateEffectWindow(*visibility->island(2));
    EXPECT_FALSE(surface(1).effectWindow);
    EXPECT_FALSE(scene->effectRemovalPending(2));
    EXPECT_TRUE(surface(0).effectWindow);
}

} // namespace
} // namespace quillet
