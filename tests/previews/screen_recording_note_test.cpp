// The Screen Recording notes on real (offscreen) widgets, over a hand-set
// permission and a recorder in place of the program's commands.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "core/enum_names.h"
#include "effects/screen_recording_access.h"
#include "platform/fake/fake_screen_capture_permission.h"
#include "preferences/preferences.h"
#include "previews/random_screen_recording_note.h"
#include "previews/screen_recording_note.h"

namespace quillet {
namespace {

using S = ScreenRecordingStatus;
using E = ScreenEffect;

// A permission in each state: capture off and never asked, asked and
// refused, turned on during this run, or on since launch.
struct NoteRig {
    // The permission's first value stands for the state at launch, so only the allowed state
    // starts with it on.
    explicit NoteRig(S status)
        : permission(status == S::allowed)
    {
        // With capture off, this flag is what separates denied from notAsked.
        preferences.setAskedForScreenRecording(status == S::denied);
        access = std::make_unique<ScreenRecordingAccess>(preferences, permission);
        // The access object has to be built while capture is still off. Turning it on afterwards
        // and refreshing makes it a change during the run, which reads as needsRestart; turned on
        // before, it would read as allowed.
        if (status == S::needsRestart) {
            permission.allowed = true;
            access->refresh();
        }
    }

    // The note's actions capture this rig, so the rig must outlive the note. The tests declare the
    // rig first, which destroys the note before it.
    std::unique_ptr<ScreenRecordingNote> note(E effect)
    {
        auto made = std::make_unique<ScreenRecordingNote>(*access, effect,
            ScreenRecordingNote::Actions {[this](const AppCommand& c) { performed.push_back(c); },
                [this] {
                    ++opened;
                    return opens;
                }});
        made->show();
        return made;
    }

    // The order of these members matters: the settings need the directory's path, the preferences
    // need the settings, and the access object refers to the preferences and the permission. They
    // are destroyed in the reverse order.
    QTemporaryDir dir;
    QSettings settings {dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat};
    Preferences preferences {settings};
    FakeScreenCapturePermission permission;
    std::unique_ptr<ScreenRecordingAccess> access;
    std::vector<AppCommand> performed;
    bool opens = true;
    int opened = 0;
};

TEST(ScreenRecordingNote, TellsEachStateForEachEffectWithItsStep)
{
    struct Case {
        S status;
        E effect;
        const char* message;
        const char* button;
    };
    const char* const allowed = "Screen Recording is allowed.";
    const char* const restart
        = "After you turn on Screen Recording in the system's privacy settings, restart Quillet to finish.";
    // An empty button text means that the state has no step to take. The restart text is the same
    // for the three effects, while notAsked and denied name what plays in the meantime.
    const Case cases[] = {
        {S::allowed, E::cloudyFog, allowed, ""},
        {S::allowed, E::realRipple, allowed, ""},
        {S::notAsked, E::cloudyFog,
            "Looks most real with Screen Recording: your screen softens behind the clouds. Until then, the clouds "
            "drift over it without blurring it.",
            "Allow Screen Recording"},
        {S::notAsked, E::rainOnGlass,
            "Looks most real with Screen Recording: the drops bend one picture of your screen. Until then, painted "
            "drops play.",
            "Allow Screen Recording"},
        {S::notAsked, E::realRipple,
            "Needs Screen Recording to take one picture of your screen. Until then, the drawn ripple plays.",
            "Allow Screen Recording"},
        {S::denied, E::cloudyFog,
            "Screen Recording is off for Quillet. Until it's on, the clouds drift over your screen without blurring it.",
            "Open the system's settings"},
        {S::denied, E::rainOnGlass, "Screen Recording is off for Quillet. Until it's on, painted drops play.",
            "Open the system's settings"},
        {S::denied, E::realRipple, "Screen Recording is off for Quillet. Until it's on, the drawn ripple plays.",
            "Open the system's settings"},
        {S::needsRestart, E::cloudyFog, restart, "Restart Quillet"},
        {S::needsRestart, E::rainOnGlass, restart, "Restart Quillet"},
        {S::needsRestart, E::realRipple, restart, "Restart Quillet"},
    };
    for (const Case& c : cases) {
        // Names the state and effect in a failure, as the checks below are shared by all the rows.
        SCOPED_TRACE(std::string(toString(c.status)) + " " + std::string(toString(c.effect)));
        NoteRig rig(c.status);
        // Checks that the rig reached the state asked for, so that a wrong text below can be
        // blamed on the note.
        ASSERT_EQ(rig.access->status(), c.status);
        auto note = rig.note(c.effect);
        EXPECT_EQ(note->messageText(), c.message);
        EXPECT_EQ(note->buttonText(), c.button);
        // isVisibleTo asks whether the label would show if the note did, so the result doesn't
        // depend on the note being on the screen.
        EXPECT_EQ(note->checkLabel()->isVisibleTo(note.get()), c.status == S::allowed);
        EXPECT_FALSE(note->noSettingsLabel()->isVisibleTo(note.get()));
    }
}

TEST(ScreenRecordingNote, EachButtonTakesItsStep)
{
    NoteRig asking(S::notAsked);
    auto ask = asking.note(E::rainOnGlass);
    ask->button()->click();
    // The command carries the effect whose note was pressed.
    EXPECT_EQ(asking.performed, std::vector {AppCommand::askForScreenRecording(E::rainOnGlass)});

    // The settings open: the user may allow it there, so a restart is next.
    NoteRig denied(S::denied);
    auto open = denied.note(E::cloudyFog);
    // Opening the settings goes through the second action, so it raises opened and leaves
    // performed empty. The permission is still off here: the status moves to needsRestart because
    // the user was sent to allow it, and the same note then offers the restart.
    open->button()->click();
    EXPECT_EQ(denied.opened, 1);
    EXPECT_TRUE(denied.access->sentToAllowThisRun());
    EXPECT_EQ(denied.access->status(), S::needsRestart);
    EXPECT_EQ(open->buttonText(), "Restart Quillet");
    EXPECT_TRUE(denied.performed.empty());
    // The same button now does the new state's step, so this second click sends the relaunch and
    // doesn't open the settings again.
    open->button()->click();
    EXPECT_EQ(denied.performed, std::vector {AppCommand::plain(AppCommand::Kind::relaunch)});

    // Nothing opened: no promise of a restart, and the note says why.
    NoteRig nowhere(S::denied);
    // The opener is still called, so opened reaches 1, but its false answer must leave the status
    // at denied and the button as it was. The user can then try again.
    nowhere.opens = false;
    auto stays = nowhere.note(E::realRipple);
    stays->button()->click();
    EXPECT_EQ(nowhere.opened, 1);
    EXPECT_FALSE(nowhere.access->sentToAllowThisRun());
    EXPECT_EQ(nowhere.access->status(), S::denied);
    EXPECT_EQ(stays->buttonText(), "Open the system's settings");
    EXPECT_TRUE(stays->noSettingsLabel()->isVisibleTo(stays.get()));
    EXPECT_EQ(stays->noSettingsLabel()->text(), "This desktop has no Screen Recording setting to open.");
}

TEST(ScreenRecordingNote, FollowsThePermissionAsItChanges)
{
    NoteRig rig(S::notAsked);
    auto note = rig.note(E::cloudyFog);
    // Setting the fake alone tells nobody; refresh() makes the access object read it again, and
    // the note already showing has to follow.
    rig.permission.allowed = true;
    rig.access->refresh();
    EXPECT_EQ(note->buttonText(), "Restart Quillet");
    EXPECT_EQ(note->messageText(), ScreenRecordingNote::message(S::needsRestart, E::cloudyFog).data());
}

TEST(RandomScreenRecordingNote, NamesTheEffectsItWouldAddAndAsksForAll)
{
    std::vector<AppCommand> performed;
    // The list is declared before the note, so it is still there for as long as the note's
    // callback can add to it.
    RandomScreenRecordingNote note([&](const AppCommand& c) { performed.push_back(c); }, false);
    note.show();
    // These three are what RandomPreviewPicture::candidates gains when the status goes from
    // notAsked to allowed.
    EXPECT_EQ(note.messageLabel()->text(), "Allow Screen Recording to include Real ripple, Rain on glass and Cloudy fog.");
    EXPECT_EQ(note.button()->text(), "Continue");
    // The visible label is short, so a screen reader is given a name that tells where the button
    // leads.
    EXPECT_EQ(note.button()->accessibleName(), "Continue to Screen Recording");
    // Real ripple drops out of the sentence, as it does from the candidates under reduce motion:
    // the note must not promise an effect that wouldn't be played.
    note.setReduceMotion(true);
    EXPECT_EQ(note.messageLabel()->text(), "Allow Screen Recording to include Rain on glass and Cloudy fog.");
    note.button()->click();
    // Unlike the button of a single effect's note, this one asks without naming an effect, which
    // leaves the brackets of the description empty.
    EXPECT_EQ(performed, std::vector {AppCommand::askForScreenRecording()});
    EXPECT_EQ(performed[0].description(), "askForScreenRecording()");
}

} // namespace
} // namespace quillet
