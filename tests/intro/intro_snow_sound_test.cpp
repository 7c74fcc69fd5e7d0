/*
 * Drives the looping snow sound with a fake player and a manual schedule, and reads back the
 * fades, plays and positions the fakes recorded. Two players take turns: the leading one fades out
 * while the other starts from silence, and the roles swap again on the next pass. Switching on and
 * off fades the leading player, and a file that can't be used leaves no players at all.
 */
#include <gtest/gtest.h>

#include "intro/intro_snow_sound.h"
#include "platform/fake/fake_sound_player.h"
#include "platform/fake/log_capture.h"
#include "platform/fake/manual_schedule.h"

namespace quillet {
namespace {

using Fade = FakeSound::Fade;

struct Rig {
    std::shared_ptr<FakeSoundPlayer> player = std::make_shared<FakeSoundPlayer>();
    ManualSchedule manual;
    std::unique_ptr<IntroSnowSound> snow;
    explicit Rig(double seconds = 24)
    {
        // The file and its length are registered before the sound is built. At the default 24 s a
        // crossfade of 4 s begins at 20 s.
        player->files.insert(IntroSnowSound::kFileName);
        player->durations[IntroSnowSound::kFileName] = seconds;
        snow = std::make_unique<IntroSnowSound>(player, manual.schedule());
    }
    // Players are numbered in the order they were made; at() throws for one that was never made.
    FakeSound& sound(int i) { return *player->made.at(std::size_t(i)); }
};

TEST(IntroSnowSound, SwitchSequencesFadeAsAsked)
{
    struct Step {
        bool on;
        double after; // seconds of schedule before the switch
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Fade> fades; // of the first player
        bool playing;
        int plays;
    };
    const std::vector<Case> cases {
        {"on", {{true, 0}}, {{0, 0}, {1, 3}}, true, 1},
        {"on twice", {{true, 0}, {true, 1}}, {{0, 0}, {1, 3}}, true, 1},
        {"off when off", {{false, 0}}, {}, false, 0},
        {"back on within the fade-out", {{true, 0}, {false, 5}, {true, 1.4}}, {{0, 0}, {1, 3}, {0, 1.5}, {1, 3}}, true,
            1},
        {"off to the end", {{true, 0}, {false, 5}, {false, 1.5}}, {{0, 0}, {1, 3}, {0, 1.5}}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        for (const Step& step : c.steps) {
            rig.manual.advanceSeconds(step.after);
            rig.snow->setOn(step.on);
        }
        // Lets a fade-out finish. In the last case the second switch comes 1.5 s after the first,
        // so 1.7 s have passed and the player must have stopped, with no further fade added.
        rig.manual.advanceSeconds(0.2);
        if (c.fades.empty()) {
            // Both outcomes are accepted for a sound that was never on: no player made, or one
            // that was never faded.
            EXPECT_TRUE(rig.player->made.empty() || rig.sound(0).fades.empty());
            continue;
        }
        EXPECT_EQ(rig.sound(0).fades, c.fades);
        EXPECT_EQ(rig.sound(0).isPlaying(), c.playing);
        EXPECT_EQ(rig.sound(0).plays, c.plays);
    }
}

TEST(IntroSnowSound, CrossesToTheOtherPlayerFourSecondsBeforeTheEnd)
{
    Rig rig;
    rig.snow->setOn(true);
    ASSERT_EQ(rig.snow->players().size(), 2u);
    // 19.9 s is just short of the crossing at 24 - 4 = 20 s; the next 100 ms reach it exactly.
    rig.manual.advance(Duration::milliseconds(19900));
    EXPECT_EQ(rig.sound(1).plays, 0);
    rig.manual.advance(Duration::milliseconds(100));
    EXPECT_EQ(rig.snow->leading(), 1);
    EXPECT_EQ(rig.sound(1).plays, 1);
    EXPECT_EQ(rig.sound(1).fades, (std::vector<Fade> {{0, 0}, {1, 4}}));
    EXPECT_EQ(rig.sound(0).fades.back(), (Fade {0, 4}));
    // The second player started at 20 s, so its own crossing comes 20 s later, at 40 s, and the
    // first player starts its second play.
    rig.manual.advanceSeconds(20);
    EXPECT_EQ(rig.snow->leading(), 0);
    EXPECT_EQ(rig.sound(0).plays, 2);
    EXPECT_EQ(rig.sound(1).fades.back(), (Fade {0, 4}));
}

TEST(IntroSnowSound, APlayerThatReportsItsPositionWaitsOnlyForWhatIsLeft)
{
    Rig rig;
    rig.snow->setOn(true);
    rig.snow->setOn(false);
    rig.manual.advanceSeconds(1);
    // Back on with the leading player 10 s in: the cross comes 10 s later.
    rig.sound(0).at = 10;
    // The wait must come from the reported position: 24 - 4 - 10 = 10 s. Hence no crossing after
    // 9.9 s and one by 10.1 s.
    rig.snow->setOn(true);
    rig.manual.advanceSeconds(9.9);
    EXPECT_EQ(rig.snow->leading(), 0);
    rig.manual.advanceSeconds(0.2);
    EXPECT_EQ(rig.snow->leading(), 1);
}

TEST(IntroSnowSound, MissingShortOrBrokenFilesLeaveTheIntroSilent)
{
    struct Case {
        const char* name;
        bool carried;
        bool broken;
        double seconds;
    };
    // Two crossfades of 4 s need 8 s, so 7.9 s is just too short.
    for (const Case& c : {Case {"missing", false, false, 24}, Case {"broken", true, true, 24},
             Case {"shorter than two crossfades", true, false, 7.9}, Case {"no length", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Rig rig(c.seconds);
        // The files are altered after the sound was built and before it is switched on, so the
        // file has to be judged at the switch.
        if (!c.carried)
            rig.player->files.clear();
        if (c.broken)
            rig.player->broken.insert(IntroSnowSound::kFileName);
        rig.snow->setOn(true);
        rig.snow->setOn(true);
        rig.manual.advanceSeconds(30);
        EXPECT_TRUE(rig.snow->players().empty());
        EXPECT_FALSE(rig.snow->isOn());
        EXPECT_EQ(rig.player->playingCount(), 0);
        // One entry for each of the two switches: since isOn() stays false, the second call tries
        // again instead of being taken as a repeat.
        EXPECT_EQ(log.countSinceStart("sound", "The intro's snow sound is missing or unreadable"), 2);
    }
}

} // namespace
} // namespace quillet
