/*
 * Checks app commands twice over: first as plain values (order of kinds, text, equality), then by
 * performing them on a real AppModel whose platform is faked. Most behaviour sits in a table whose
 * rows give a starting state, one command, the command log it must leave and a check of the
 * result. A single loop runs the table with a new harness per row, so rows can't affect each
 * other's model. The tests after it cover sequences that don't fit one row: Esc during a break,
 * Esc in the reminder mode and repeated starts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "tests/app/app_harness_support.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using C = AppCommand;
using K = AppCommand::Kind;
using P = FocusPhase;
using E = ScreenEffect;
using Status = ScreenRecordingStatus;

// Guards the order of the enum. The loop expects a kind's index to be below kWithPayload exactly
// when the kind sorts before start, so start must stay the first kind without a payload, and a new
// payload kind has to go in front of it.
TEST(AppCommandValue, ThirteenWithPayloadTwentyThreeWithout)
{
    const auto kinds = allCases<K>();
    ASSERT_EQ(kinds.size(), std::size_t(AppCommand::kCount));
    // Payload cases come first.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(i < std::size_t(AppCommand::kWithPayload), kinds[i] < K::start) << toString(kinds[i]);
}

// These texts matter beyond this test, because the table further down compares the command log
// with strings of the same form. A kind without a payload prints bare, while one whose payload is
// empty keeps its parentheses, as askForScreenRecording() and previewChime() show.
TEST(AppCommandValue, DescriptionIsTheCaseWithItsPayload)
{
    const std::pair<C, const char*> cases[] = {
        {C::chooseLine(OutlineLook::aurora), "chooseLine(aurora)"},
        {C::setLineOn(true), "setLineOn(true)"},
        {C::chooseCompanion(Companion::soupPot), "chooseCompanion(soupPot)"},
        {C::setCompanionOn(false), "setCompanionOn(false)"},
        {C::chooseScreenEffect(E::realRipple), "chooseScreenEffect(realRipple)"},
        {C::setScreenEffectOn(true), "setScreenEffectOn(true)"},
        {C::previewScreenEffect(E::fireflies), "previewScreenEffect(fireflies)"},
        {C::previewSimplerScreenEffect(E::cloudyFog), "previewSimplerScreenEffect(cloudyFog)"},
        {C::askForScreenRecording(E::rainOnGlass), "askForScreenRecording(rainOnGlass)"},
        {C::askForScreenRecording(), "askForScreenRecording()"},
        {C::chooseChime("quillet"), "chooseChime(quillet)"},
        {C::setChimeRandom(true), "setChimeRandom(true)"},
        {C::previewChime(""), "previewChime()"},
        {C::edition(EditionAction::endBreak), "edition(endBreak)"},
        {C::edition(EditionAction::checkForUpdates), "edition(checkForUpdates)"},
        {C::plain(K::start), "start"},
        {C::plain(K::eraseAllData), "eraseAllData"},
        {C::plain(K::quit), "quit"},
    };
    for (const auto& [command, text] : cases)
        EXPECT_EQ(command.description(), text);
}

// The pairs differ in one respect at a time, so a failure tells which part of the comparison
// broke: the payload, its letter case, or the kind.
TEST(AppCommandValue, EqualWhenCaseAndPayloadAreEqual)
{
    // A literal and a std::string with the same letters must compare by content, not by where the
    // characters are stored.
    EXPECT_EQ(C::chooseChime("bell"), C::chooseChime(std::string("bell")));
    EXPECT_NE(C::chooseChime("bell"), C::chooseChime("Bell"));
    // Same payload under two kinds. Without the kind in the comparison these would be equal, and
    // so would the two boolean commands below that both carry true.
    EXPECT_NE(C::chooseChime("bell"), C::previewChime("bell"));
    EXPECT_NE(C::setLineOn(true), C::setLineOn(false));
    EXPECT_NE(C::setLineOn(true), C::setCompanionOn(true));
    EXPECT_EQ(C::plain(K::skip), C::plain(K::skip));
}

// An intro that stands on the step teaching the play-effect keys.
class KeysIntro final : public IntroController {
public:
    void start() override {}
    void show() override {}
    // Answers from a public flag, so one class serves both rows: the step that takes the keys and
    // any other step.
    bool isAtPlayKeys() const override { return atPlayKeys; }
    // Keeps the time it was given instead of animating, which lets a row check both how many beats
    // came and when.
    void startKeysBeat(Duration at) override { beats.push_back(at); }
    bool atPlayKeys = true;
    std::vector<Duration> beats;
};

// Takes the second catalog entry rather than spelling out an id, so the rows stay valid if ids
// change. It needs a catalog of at least two chimes.
std::string otherChime() { return ChimeSound::catalog().at(1).id; }

// One case of the table. The harness is handed to both functions, so the lambdas need no captures
// and the table can be built before any harness exists.
struct Row {
    const char* name;
    // The loop also collects this command's kind to prove that the table leaves none out, so a new
    // kind needs a row here.
    C command;
    // The state before the command.
    std::function<void(AppHarness&)> given;
    // Every command logged, nested ones included, in order.
    std::vector<std::string> logged;
    // May be null, as may the setup function; the list of logged commands is then the row's only
    // check.
    std::function<void(AppHarness&)> then;
    // Goes into the harness options, because the fake permission and the stored settings are
    // prepared before the model is built; the setup function would run too late. It stands last so
    // that rows content with the allowed state can omit it.
    Status screenRecording = Status::allowed;
};

void runningFocus(AppHarness& app) { app.perform(K::start); }
// Skipping a running focus leads to its short break, so no time has to pass to get there.
void inShortBreak(AppHarness& app)
{
    app.perform(K::start);
    app.perform(K::skip);
}

// Carries the baseline from a row's setup to its check, since the two are separate functions
// without captures. A row that reads removalsSince must call noteRemovals in its own setup, or it
// measures against a number left by an earlier row.
int removalsBefore = 0;
void noteRemovals(AppHarness& app) { removalsBefore = app.deliveredRemovals(); }
// The loop clears the log between setup and check, so this relies on a count that clearing doesn't
// reset. In the row that skips a focus, the setup's start has already withdrawn banners once; the
// difference leaves that out and shows 1 for the skip alone.
int removalsSince(AppHarness& app) { return app.deliveredRemovals() - removalsBefore; }

// Lets a setup change settings directly, without performing a command and whatever that would set
// off, such as the permission prompt.
Preferences& prefs(AppHarness& app) { return app.model->preferences(); }

// A static local is built on the first call, when the test runs, and not during the program's
// static initialization. That matters because some rows call otherChime(), which reads the
// catalog.
const std::vector<Row>& rows()
{
    static const std::vector<Row> table {
        {"chooseLine switches the line on", C::chooseLine(OutlineLook::aurora),
            [](AppHarness& a) { prefs(a).setFocusLineOn(false); }, {"chooseLine(aurora)"},
            [](AppHarness& a) {
                EXPECT_EQ(prefs(a).focusLine(), OutlineLook::aurora);
                EXPECT_TRUE(prefs(a).focusLineOn());
            }},
        {"setLineOn off", C::setLineOn(false), nullptr, {"setLineOn(false)"},
            [](AppHarness& a) { EXPECT_FALSE(prefs(a).focusLineOn()); }},
        {"chooseCompanion switches it on", C::chooseCompanion(Companion::cat),
            [](AppHarness& a) { prefs(a).setCompanionOn(false); }, {"chooseCompanion(cat)"},
            [](AppHarness& a) {
                EXPECT_EQ(prefs(a).companion(), Companion::cat);
                EXPECT_TRUE(prefs(a).companionOn());
            }},
        {"setCompanionOn off", C::setCompanionOn(false), nullptr, {"setCompanionOn(false)"},
            [](AppHarness& a) { EXPECT_FALSE(prefs(a).companionOn()); }},
        {"chooseScreenEffect without Screen Recording asks for it", C::chooseScreenEffect(E::realRipple),
            [](AppHarness& a) {
                // Starts with random on and effects off, the opposite of what the choice should
                // leave, so that each of the three settings checked below has to be written by the
                // command.
                prefs(a).setScreenEffectRandom(true);
                prefs(a).setScreenEffectOn(false);
            },
            {"chooseScreenEffect(realRipple)", "askForScreenRecording(realRipple)"},
            [](AppHarness& a) {
                // The choice is stored and switched on even though the permission is missing; the
                // question comes on top of it and doesn't hold it back.
                EXPECT_EQ(prefs(a).screenEffect(), E::realRipple);
                EXPECT_FALSE(prefs(a).screenEffectRandom());
                EXPECT_TRUE(prefs(a).screenEffectOn());
                auto& prompt = a.model->screenRecordingPrompt();
                EXPECT_TRUE(prompt.isVisible());
                EXPECT_EQ(prompt.subject(), E::realRipple);
                // False marks a prompt that came from choosing an effect. The preview row below
                // expects true for the same prompt.
                EXPECT_FALSE(prompt.fromTryIt());
            },
            Status::notAsked},
        {"chooseScreenEffect with Screen Recording", C::chooseScreenEffect(E::realRipple), nullptr,
            {"chooseScreenEffect(realRipple)"},
            [](AppHarness& a) { EXPECT_FALSE(a.model->hasScreenRecordingPrompt()); }},
        {"chooseScreenEffect of an effect that needs no permission", C::chooseScreenEffect(E::fireflies), nullptr,
            {"chooseScreenEffect(fireflies)"}, [](AppHarness& a) { EXPECT_FALSE(a.model->hasScreenRecordingPrompt()); },
            Status::denied},
        {"setScreenEffectOn while random never asks", C::setScreenEffectOn(true),
            [](AppHarness& a) {
                // This effect would need the permission if it were the chosen one. With random on
                // it isn't what will necessarily play, so the command must log no question.
                prefs(a).setScreenEffect(E::realRipple);
                prefs(a).setScreenEffectRandom(true);
                prefs(a).setScreenEffectOn(false);
            },
            {"setScreenEffectOn(true)"}, [](AppHarness& a) { EXPECT_TRUE(prefs(a).screenEffectOn()); },
            Status::notAsked},
        {"setScreenEffectOn of a chosen effect that needs the permission", C::setScreenEffectOn(true),
            [](AppHarness& a) {
                // Random is left alone here, so the stored effect counts and the question follows.
                // The row uses needsRestart to show that a grant which only works after a relaunch
                // still leads to the prompt.
                prefs(a).setScreenEffect(E::cloudyFog);
                prefs(a).setScreenEffectOn(false);
            },
            {"setScreenEffectOn(true)", "askForScreenRecording(cloudyFog)"}, nullptr, Status::needsRestart},
        {"setScreenEffectOn off never asks", C::setScreenEffectOn(false),
            [](AppHarness& a) { prefs(a).setScreenEffect(E::cloudyFog); }, {"setScreenEffectOn(false)"},
            [](AppHarness& a) { EXPECT_FALSE(prefs(a).screenEffectOn()); }, Status::denied},
        {"previewScreenEffect without the permission opens the explainer", C::previewScreenEffect(E::rainOnGlass),
            nullptr, {"previewScreenEffect(rainOnGlass)"},
            [](AppHarness& a) {
                // The explainer opens here without a nested askForScreenRecording in the log,
                // unlike when an effect is chosen, and no show may start behind it.
                EXPECT_TRUE(a.model->screenRecordingPrompt().fromTryIt());
                EXPECT_EQ(a.model->screenRecordingPrompt().subject(), E::rainOnGlass);
                EXPECT_FALSE(a.model->effects().stage().hasShow());
            },
            Status::denied},
        {"previewScreenEffect plays on the settings window's display", C::previewScreenEffect(E::fireflies),
            [](AppHarness& a) {
                // The settings window is put on display 3, the second in the list, so that the
                // single screen counted below comes from a lookup by id.
                a.screens->set({FakeScreens::plain(0, 0, 1920, 1080, 7), FakeScreens::plain(1920, 0, 1920, 1080, 3)});
                a.settingsDisplay = 3;
            },
            {"previewScreenEffect(fireflies)"},
            [](AppHarness& a) {
                const EffectStage& stage = a.model->effects().stage();
                ASSERT_TRUE(stage.hasShow());
                EXPECT_EQ(stage.playingName(), "Fireflies");
                EXPECT_TRUE(stage.showIsPreview());
                EXPECT_EQ(stage.showScreenCount(), 1u);
            }},
        // An effect that draws without a GPU here: the real ones make no surface on the offscreen platform.
        {"previewScreenEffect off any screen plays everywhere", C::previewScreenEffect(E::lighthouse),
            [](AppHarness& a) {
                // Same two displays, but settingsDisplay stays empty. With no display to aim at
                // the preview covers both, hence the count of 2.
                a.screens->set({FakeScreens::plain(0, 0, 1920, 1080, 7), FakeScreens::plain(1920, 0, 1920, 1080, 3)});
            },
            {"previewScreenEffect(lighthouse)"},
            [](AppHarness& a) {
                ASSERT_TRUE(a.model->effects().stage().hasShow());
                EXPECT_EQ(a.model->effects().stage().showScreenCount(), 2u);
            }},
        {"previewSimplerScreenEffect skips the permission check", C::previewSimplerScreenEffect(E::realRipple),
            nullptr, {"previewSimplerScreenEffect(realRipple)"},
            [](AppHarness& a) {
                ASSERT_TRUE(a.model->effects().stage().hasShow());
                // The name shows that a drawn version took the place of the real ripple. It needs
                // no capture, so it plays even though the permission is denied.
                EXPECT_EQ(a.model->effects().stage().playingName(), "Drawn ripple");
                EXPECT_FALSE(a.model->hasScreenRecordingPrompt());
            },
            Status::denied},
        {"askForScreenRecording", C::askForScreenRecording(E::cloudyFog), nullptr, {"askForScreenRecording(cloudyFog)"},
            [](AppHarness& a) {
                EXPECT_EQ(a.model->screenRecordingPrompt().subject(), E::cloudyFog);
                EXPECT_FALSE(a.model->screenRecordingPrompt().fromTryIt());
                EXPECT_TRUE(a.model->screenRecordingPrompt().isVisible());
            }},
        {"askForScreenRecording for the random choice", C::askForScreenRecording(), nullptr,
            {"askForScreenRecording()"},
            [](AppHarness& a) {
                // No subject means that the question is about the random choice and not about one
                // effect; the prompt must still appear.
                EXPECT_EQ(a.model->screenRecordingPrompt().subject(), std::nullopt);
                EXPECT_TRUE(a.model->screenRecordingPrompt().isVisible());
            }},
        {"chooseChime of the catalog", C::chooseChime(otherChime()),
            [](AppHarness& a) { prefs(a).setChimeRandom(true); }, {"chooseChime(" + otherChime() + ")"},
            [](AppHarness& a) {
                EXPECT_EQ(prefs(a).chimeSound(), otherChime());
                EXPECT_FALSE(prefs(a).chimeRandom());
            }},
        {"chooseChime of an unknown identifier changes nothing", C::chooseChime("no-such-chime"),
            [](AppHarness& a) { prefs(a).setChimeRandom(true); }, {"chooseChime(no-such-chime)"},
            [](AppHarness& a) {
                // The identifier has to be checked before anything is written: the stored chime
                // stays as it was, and so does random, which a valid choice would have turned off.
                EXPECT_EQ(prefs(a).chimeSound(), "quillet");
                EXPECT_TRUE(prefs(a).chimeRandom());
            }},
        {"setChimeRandom", C::setChimeRandom(true), nullptr, {"setChimeRandom(true)"},
            [](AppHarness& a) { EXPECT_TRUE(prefs(a).chimeRandom()); }},
        {"previewChime plays that chime", C::previewChime(otherChime()), nullptr, {"previewChime(" + otherChime() + ")"},
            [](AppHarness& a) { EXPECT_THAT(a.sound->played, ElementsAre("QuilletChime-" + otherChime() + ".wav")); }},
        {"edition endBreak in a break skips it", C::edition(EditionAction::endBreak), inShortBreak,
            {"edition(endBreak)", "skip"},
            [](AppHarness& a) {
                // Inside a break the command ends it by performing skip, which is why the log
                // lists two commands. Nothing is left to uncover, so the flag stays false.
                EXPECT_EQ(a.phase(), P::focus);
                EXPECT_FALSE(a.model->effects().breakUncovered);
            }},
        {"edition endBreak in a pomodoro focus only uncovers the break", C::edition(EditionAction::endBreak),
            runningFocus, {"edition(endBreak)"},
            [](AppHarness& a) {
                EXPECT_EQ(a.phase(), P::focus);
                // During a focus the timer is left alone and only this flag changes, so no skip
                // appears in the log.
                EXPECT_TRUE(a.model->effects().breakUncovered);
            }},
        {"edition endBreak while idle does nothing", C::edition(EditionAction::endBreak), nullptr,
            {"edition(endBreak)"},
            [](AppHarness& a) {
                EXPECT_EQ(a.phase(), P::idle);
                EXPECT_FALSE(a.model->effects().breakUncovered);
            }},
        {"edition checkForUpdates without an update framework", C::edition(EditionAction::checkForUpdates), nullptr,
            {"edition(checkForUpdates)"}, nullptr},
        {"start on an idle timer", C::plain(K::start), noteRemovals, {"start"},
            [](AppHarness& a) {
                EXPECT_EQ(a.phase(), P::focus);
                // An accepted start withdraws the delivered banners once. The next row shows that
                // a refused start is still logged as a command but withdraws none.
                EXPECT_EQ(removalsSince(a), 1);
            }},
        {"start refused while a focus runs", C::plain(K::start),
            [](AppHarness& a) {
                runningFocus(a);
                // Noted after the focus has started, so that the setup's own removal falls into
                // the baseline.
                noteRemovals(a);
            },
            {"start"},
            [](AppHarness& a) {
                EXPECT_EQ(removalsSince(a), 0);
                EXPECT_TRUE(a.log.contains(QStringLiteral("timer"), QStringLiteral("Ignored start: timer is focus")));
            }},
        {"pause a focus", C::plain(K::pause), runningFocus, {"pause"},
            [](AppHarness& a) { EXPECT_TRUE(a.model->timer().engine().isPaused()); }},
        {"pause refused while idle", C::plain(K::pause), nullptr, {"pause"},
            [](AppHarness& a) {
                EXPECT_TRUE(a.log.contains(QStringLiteral("timer"), QStringLiteral("Ignored pause: timer is idle")));
            }},
        {"resume a paused focus", C::plain(K::resume),
            [](AppHarness& a) {
                runningFocus(a);
                a.perform(K::pause);
            },
            {"resume"}, [](AppHarness& a) { EXPECT_TRUE(a.model->timer().engine().isRunning()); }},
        {"skip a focus", C::plain(K::skip),
            [](AppHarness& a) {
                runningFocus(a);
                noteRemovals(a);
            },
            {"skip"},
            [](AppHarness& a) {
                EXPECT_EQ(a.phase(), P::shortBreak);
                EXPECT_EQ(removalsSince(a), 1);
            }},
        {"restart a focus", C::plain(K::restart),
            [](AppHarness& a) {
                runningFocus(a);
                // Three minutes into a focus of 25, 22 remain. Without this step the check for 25
                // minutes would pass even if restart did nothing.
                a.advance(Duration::minutes(3));
                noteRemovals(a);
            },
            {"restart"},
            [](AppHarness& a) {
                EXPECT_EQ(a.phase(), P::focus);
                EXPECT_EQ(a.model->timer().engine().remaining(), Duration::minutes(25));
                EXPECT_EQ(removalsSince(a), 1);
            }},
        {"stop an idle timer is refused and keeps delivered banners", C::plain(K::stop), noteRemovals, {"stop"},
            [](AppHarness& a) {
                EXPECT_EQ(removalsSince(a), 0);
                // The timer's own log calls this action reset, although the command is named stop.
                EXPECT_TRUE(a.log.contains(QStringLiteral("timer"), QStringLiteral("Ignored reset: timer is idle")));
            }},
        {"stop a break", C::plain(K::stop),
            [](AppHarness& a) {
                inShortBreak(a);
                noteRemovals(a);
            },
            {"stop"},
            [](AppHarness& a) {
                EXPECT_EQ(a.phase(), P::idle);
                EXPECT_EQ(removalsSince(a), 1);
            }},
        {"openSettings keeps the pane", C::plain(K::openSettings),
            [](AppHarness& a) { a.model->settingsWindow().show(SettingsPane::sound); }, {"openSettings"},
            [](AppHarness& a) {
                // The setup showed the sound pane first, so this proves that the window comes back
                // where it was left.
                EXPECT_EQ(a.model->settingsWindow().pane(), SettingsPane::sound);
                EXPECT_TRUE(a.model->settingsWindow().isWindowVisible());
                EXPECT_TRUE(a.log.contains(QStringLiteral("app"), QStringLiteral("Settings opened")));
            }},
        {"openEffectsSettings", C::plain(K::openEffectsSettings), nullptr, {"openEffectsSettings"},
            [](AppHarness& a) { EXPECT_EQ(a.model->settingsWindow().pane(), SettingsPane::screenEffects); }},
        {"chooseRandomEffect", C::plain(K::chooseRandomEffect),
            [](AppHarness& a) { prefs(a).setScreenEffectOn(false); }, {"chooseRandomEffect"},
            [](AppHarness& a) {
                EXPECT_TRUE(prefs(a).screenEffectRandom());
                EXPECT_TRUE(prefs(a).screenEffectOn());
            }},
        {"stopRandomEffect while effects are off never asks", C::plain(K::stopRandomEffect),
            [](AppHarness& a) {
                // An effect that needs the permission becomes the chosen one once random stops,
                // but with effects off nothing would play it, so no question is due.
                prefs(a).setScreenEffect(E::realRipple);
                prefs(a).setScreenEffectRandom(true);
                prefs(a).setScreenEffectOn(false);
            },
            {"stopRandomEffect"}, [](AppHarness& a) { EXPECT_FALSE(prefs(a).screenEffectRandom()); },
            Status::notAsked},
        {"stopRandomEffect with a chosen effect that needs the permission", C::plain(K::stopRandomEffect),
            [](AppHarness& a) {
                // Effects are left on this time. Ending random makes the real ripple the one to
                // play, so the question follows.
                prefs(a).setScreenEffect(E::realRipple);
                prefs(a).setScreenEffectRandom(true);
            },
            {"stopRandomEffect", "askForScreenRecording(realRipple)"}, nullptr, Status::notAsked},
        {"previewRandomEffect avoids the previous random try-it", C::plain(K::previewRandomEffect),
            [](AppHarness& a) {
                a.perform(K::previewRandomEffect);
                // The harness's random source returns index 0, so the first pick is the first
                // candidate, the drawn ripple. The second pick leaves that one out and index 0
                // then lands on the real ripple.
                ASSERT_EQ(a.model->lastPreviewRandom(), E::drawnRipple);
                a.log.clear();
            },
            {"previewRandomEffect"},
            [](AppHarness& a) {
                // The scripted source takes the first of the others; the
                // shortcut's own last pick is left alone.
                EXPECT_EQ(a.model->lastPreviewRandom(), E::realRipple);
                // The shortcut remembers its last random effect separately, so a preview must not
                // influence what the shortcut avoids next.
                EXPECT_EQ(a.model->effects().lastTriedRandom, std::nullopt);
                ASSERT_TRUE(a.model->effects().stage().hasShow());
                EXPECT_EQ(a.model->effects().stage().playingName(), "Real ripple");
                EXPECT_TRUE(a.model->effects().stage().showIsPreview());
            }},
        {"previewRandomEffect without Screen Recording keeps to the plain effects", C::plain(K::previewRandomEffect),
            [](AppHarness& a) {
                a.perform(K::previewRandomEffect);
                // Same two picks with the permission denied. The real ripple is no longer a
                // candidate, so after the drawn ripple index 0 lands on the fireflies.
                ASSERT_EQ(a.model->lastPreviewRandom(), E::drawnRipple);
                a.log.clear();
            },
            {"previewRandomEffect"}, [](AppHarness& a) { EXPECT_EQ(a.model->lastPreviewRandom(), E::fireflies); },
            Status::denied},
        {"toggleShortcutEffect plays the chosen effect", C::plain(K::toggleShortcutEffect), nullptr,
            {"toggleShortcutEffect"},
            [](AppHarness& a) {
                ASSERT_TRUE(a.model->effects().stage().hasShow());
                EXPECT_TRUE(a.model->effects().stage().showIsByShortcut());
            }},
        {"toggleShortcutEffect at the intro's keys step beats", C::plain(K::toggleShortcutEffect),
            [](AppHarness& a) { a.model->modes().setIntroController(std::make_unique<KeysIntro>()); },
            {"toggleShortcutEffect"},
            [](AppHarness& a) {
                // The model's modes own the intro by now, so the test fetches it back and casts it
                // to read what it recorded.
                auto* intro = dynamic_cast<KeysIntro*>(a.model->modes().introController());
                ASSERT_TRUE(intro);
                // Exactly one beat, at the present time. Performing a command doesn't move the
                // manual clock, so the times can be compared for equality.
                EXPECT_THAT(intro->beats, ElementsAre(a.clock->now()));
                EXPECT_FALSE(a.model->effects().stage().hasShow());
            }},
        {"toggleShortcutEffect at another intro step plays its effect", C::plain(K::toggleShortcutEffect),
            [](AppHarness& a) {
                auto intro = std::make_unique<KeysIntro>();
                // Has to be set before the move below, which hands the intro over and leaves this
                // pointer null.
                intro->atPlayKeys = false;
                a.model->modes().setIntroController(std::move(intro));
            },
            {"toggleShortcutEffect"},
            [](AppHarness& a) {
                EXPECT_TRUE(dynamic_cast<KeysIntro*>(a.model->modes().introController())->beats.empty());
                ASSERT_TRUE(a.model->effects().stage().hasShow());
                EXPECT_TRUE(a.model->effects().stage().showIsByShortcut());
            }},
        {"previewWhileRunning", C::plain(K::previewWhileRunning), nullptr, {"previewWhileRunning"},
            [](AppHarness& a) {
                EXPECT_TRUE(a.log.contains(QStringLiteral("notch"), QStringLiteral("Notch effects: preview while running")));
            }},
        {"showWelcome makes and starts an intro", C::plain(K::showWelcome), nullptr, {"showWelcome"},
            [](AppHarness& a) {
                auto* intro = dynamic_cast<IntroStandIn*>(a.model->modes().introController());
                ASSERT_TRUE(intro);
                EXPECT_EQ(intro->starts(), 1);
                EXPECT_EQ(intro->returning(), std::nullopt);
            }},
        {"showWelcome while the intro is open shows the same one", C::plain(K::showWelcome),
            [](AppHarness& a) { a.perform(K::showWelcome); }, {"showWelcome"},
            [](AppHarness& a) {
                auto* intro = dynamic_cast<IntroStandIn*>(a.model->modes().introController());
                ASSERT_TRUE(intro);
                // Two showWelcome commands ran, yet the intro was started once and shown once: the
                // second command reused it instead of making another.
                EXPECT_EQ(intro->starts(), 1);
                EXPECT_EQ(intro->shows(), 1);
            }},
        {"showWelcome after the intro closed makes a new one", C::plain(K::showWelcome),
            [](AppHarness& a) {
                a.perform(K::showWelcome);
                // Finishing the intro must also clear it from the modes. Only then does the next
                // command make a new one, which the check recognises by one start and no shows.
                dynamic_cast<IntroStandIn*>(a.model->modes().introController())->finish();
                EXPECT_EQ(a.model->modes().introController(), nullptr);
            },
            {"showWelcome"},
            [](AppHarness& a) {
                auto* intro = dynamic_cast<IntroStandIn*>(a.model->modes().introController());
                ASSERT_TRUE(intro);
                EXPECT_EQ(intro->starts(), 1);
                EXPECT_EQ(intro->shows(), 0);
            }},
        {"relaunch is not available and the program keeps running", C::plain(K::relaunch), nullptr, {"relaunch"},
            [](AppHarness& a) {
                EXPECT_EQ(a.terminations, 0);
                const auto lines = a.log.messages(QStringLiteral("app"));
                // Compares the beginning of the line only, as the reason that follows may vary.
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                    [](const QString& l) { return l.startsWith(QStringLiteral("Couldn't restart: ")); }));
            }},
        {"playChime plays the user's chime", C::plain(K::playChime),
            [](AppHarness& a) { prefs(a).setChimeSound(otherChime()); }, {"playChime"},
            [](AppHarness& a) { EXPECT_THAT(a.sound->played, ElementsAre("QuilletChime-" + otherChime() + ".wav")); }},
        {"stopChime", C::plain(K::stopChime), [](AppHarness& a) { a.perform(K::playChime); }, {"stopChime"},
            [](AppHarness& a) { EXPECT_GE(a.sound->stops, 1); }},
        {"saveBreadcrumb without an ask does nothing", C::plain(K::saveBreadcrumb), nullptr, {"saveBreadcrumb"},
            [](AppHarness& a) { EXPECT_EQ(a.phase(), P::idle); }},
        {"skipBreadcrumb without an ask does nothing", C::plain(K::skipBreadcrumb), nullptr, {"skipBreadcrumb"},
            [](AppHarness& a) { EXPECT_EQ(a.phase(), P::idle); }},
        {"deleteAllStats", C::plain(K::deleteAllStats),
            [](AppHarness& a) {
                a.perform(K::start);
                // Runs just past the end of the focus so that it counts as completed. The stored
                // round is checked before the command, or finding 0 afterwards would prove
                // nothing.
                a.finishPhase();
                EXPECT_EQ(a.storedRounds(), 1);
            },
            {"deleteAllStats"}, [](AppHarness& a) { EXPECT_EQ(a.storedRounds(), 0); }},
        {"eraseAllData while a focus runs", C::plain(K::eraseAllData), runningFocus, {"eraseAllData"},
            [](AppHarness& a) {
                EXPECT_EQ(a.phase(), P::idle);
                EXPECT_TRUE(a.log.contains(
                    QStringLiteral("app"), QStringLiteral("All data erased: settings, stats and notes, the timer")));
            }},
        {"quit asks the application to end", C::plain(K::quit), nullptr, {"quit"},
            [](AppHarness& a) { EXPECT_EQ(a.terminations, 1); }},
    };
    return table;
}

// A failed log comparison doesn't stop the row, so its state check still runs, and later rows run
// as well. The trace names the row in any failure message.
TEST(AppCommandPerform, EveryCommandInTheStatesThatMatter)
{
    std::set<K> covered;
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        covered.insert(row.command.kind);
        AppHarness::Options options;
        options.screenRecording = row.screenRecording;
        AppHarness app(options);
        // An empty std::function throws when called, so rows with a null setup or check have to be
        // tested for first.
        if (row.given)
            row.given(app);
        // Drops the commands the setup performed; otherwise a row starting from a running focus
        // would find start at the head of its list.
        app.log.clear();
        app.perform(row.command);
        EXPECT_THAT(commandsOf(app.log), ElementsAreArray(row.logged));
        if (row.then)
            row.then(app);
    }
    // The size shows that kinds are missing, and the loop below names them.
    EXPECT_EQ(covered.size(), std::size_t(AppCommand::kCount));
    for (K kind : allCases<K>())
        EXPECT_TRUE(covered.contains(kind)) << toString(kind);
}

TEST(AppCommandPerform, EscInABreakCountsAsAnEscEndedBreak)
{
    AppHarness app;
    inShortBreak(app);
    app.log.clear();
    // What the cover's Esc does.
    app.perform(C::edition(EditionAction::endBreak));
    drainEvents();
    EXPECT_THAT(commandsOf(app.log), ElementsAre("edition(endBreak)", "skip"));
    auto* usage = dynamic_cast<UsageTelemetry*>(app.model->usage());
    ASSERT_TRUE(usage);
    // The clock hasn't moved since the command, so the recorded moment must equal its present
    // date.
    EXPECT_EQ(usage->escAt, app.clock->date());
    EXPECT_EQ(app.usageToday().breaksEsc, 1);
}

TEST(AppCommandPerform, EscInTheBreakReminder)
{
    AppHarness::Options options;
    // Esc follows other rules in this mode, so the harness is built with it and the timer begins
    // through startReminder rather than the start command.
    options.mode = BreakMode::breakReminder;
    AppHarness app(options);
    app.model->startReminder();
    ASSERT_EQ(app.phase(), P::focus);
    // Read from the engine's plan, so the test holds for any lead longer than the one second used
    // below.
    const Duration lead = app.model->timer().engine().plan().lead;
    // Early in the work stretch Esc does nothing to the timer.
    app.advance(Duration::minutes(5));
    app.log.clear();
    app.perform(C::edition(EditionAction::endBreak));
    EXPECT_THAT(commandsOf(app.log), ElementsAre("edition(endBreak)"));
    // While the effect before the break plays it starts the stretch over.
    app.advance(app.model->timer().engine().remaining() - lead + Duration::seconds(1));
    // The advance stops one second inside the lead. With 15 minutes remaining and a lead of one
    // minute, for example, it would move 14 minutes and 1 second and leave 59 seconds, so the
    // timer must still be in the work stretch.
    ASSERT_EQ(app.phase(), P::focus);
    // The break reminder's effect goes up with the cover.
    ASSERT_TRUE(app.model->effects().playing());
    app.log.clear();
    app.perform(C::edition(EditionAction::endBreak));
    EXPECT_THAT(commandsOf(app.log), ElementsAre("edition(endBreak)", "restart"));
    // No time passes between the command and this check, so a stretch that started over has its
    // full length remaining.
    EXPECT_EQ(app.model->timer().engine().remaining(), app.model->timer().engine().phaseLength());
    // Here the restart replaces the uncovering that the same command does in a pomodoro focus.
    EXPECT_FALSE(app.model->effects().breakUncovered);
}

TEST(AppCommandPerform, OnlyTheFirstAcceptedStartAsksForNotifications)
{
    AppHarness app;
    // Counts over the whole life of the harness, so the second check would show 2 if the later
    // start asked again.
    const auto asked = [&] { return app.log.countSinceStart(QStringLiteral("sound"), QStringLiteral("Notifications allowed")); };
    EXPECT_EQ(app.model->alerts().access(), NotificationAccess::notAsked());
    app.perform(K::start);
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(app.model->alerts().access(), NotificationAccess::allowed(true));
    // Without the stop the second start would be refused because a focus is running, and the
    // unchanged count would say nothing about accepted starts.
    app.perform(K::stop);
    app.perform(K::start);
    EXPECT_EQ(asked(), 1);
}

} // namespace
} // namespace quillet
