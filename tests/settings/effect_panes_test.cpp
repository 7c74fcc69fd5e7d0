// The effect picker page, the Screen effects and Notch panes and the Screen
// Recording row on real (offscreen) windows, over a throwaway store, a
// hand-set permission and a recorder in place of the program's commands.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "effects/screen_recording_access.h"
#include "platform/fake/fake_screen_capture_permission.h"
#include "platform/fake/fake_window_visibility.h"
#include "platform/fake/manual_schedule.h"
#include "previews/timer_journey_picture.h"
#include "settings/effect_choice_row.h"
#include "settings/effect_picker_page.h"
#include "settings/effect_tile.h"
#include "previews/option_picture_host.h"
#include "previews/preview_ticker.h"
#include "previews/random_screen_recording_note.h"
#include "previews/screen_recording_note.h"
#include "settings/look_tile.h"
#include "settings/option_picture_view.h"
#include "settings/notch_pane.h"
#include "settings/pane_section.h"
#include "settings/row_thumbnail.h"
#include "settings/picture_try_button.h"
#include "settings/screen_effects_pane.h"
#include "settings/screen_recording_row.h"
#include "settings/settings_navigation.h"
#include "settings/settings_search.h"
#include "tests/settings/settings_rig_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using namespace quillet::testing;
using K = AppCommand::Kind;
using S = ScreenRecordingStatus;

// Everything a settings page needs, with the permission, clock and window visibility under the
// test's control. Commands are only recorded: nothing a click sends reaches the store, so a test
// that wants the result sets the preference itself.
struct EffectRig {
    explicit EffectRig(S status = S::allowed)
        : permission(status)
    {
        // The store has to say that the user was asked before, because a missing permission alone
        // could also mean that nobody asked yet. It is set before the access object is built on
        // these preferences.
        if (status == S::denied)
            rig.preferences.setAskedForScreenRecording(true);
        access = std::make_unique<ScreenRecordingAccess>(rig.preferences, permission);
        context = rig.context();
        context.services.perform = [this](const AppCommand& c) { performed.push_back(c); };
        context.screenRecording = access.get();
        // These functions read the rig's flags at each call, so a test can change a flag while a
        // page is open.
        context.canOpenPrivacySettings = [this] { return hasPrivacyPage; };
        context.openPrivacySettings = [this] {
            ++privacyOpened;
            return hasPrivacyPage;
        };
        context.hasScreenWithoutNotch = [this] { return pillScreen; };
        context.schedule = clock.schedule();
    }

    template <class W, class... A>
    W* show(int width, int height, A&&... args)
    {
        // A new window replaces the last one and destroys everything in it, so pointers from an
        // earlier show() must not be used afterwards.
        window = std::make_unique<QWidget>();
        // The ticker goes into the window before the widget does. The widget isn't handed it, yet
        // its pictures are expected to subscribe to it.
        ticker = new PreviewTicker(window.get(), visibility);
        // The window is the last argument of each constructor and becomes the parent, so it owns
        // the widget.
        auto* w = new W(std::forward<A>(args)..., window.get());
        window->resize(width, height);
        w->resize(width, height);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        return w;
    }

    SettingsRig rig;
    ManualSchedule clock;
    FakeScreenCapturePermission permission;
    std::unique_ptr<ScreenRecordingAccess> access;
    SettingsContext context;
    SettingsNavigation navigation;
    std::vector<AppCommand> performed;
    bool hasPrivacyPage = true;
    int privacyOpened = 0;
    bool pillScreen = true;
    FakeWindowVisibility visibility;
    // Declared after everything its widgets refer to, so it is destroyed before the preferences,
    // the access object and the visibility.
    std::unique_ptr<QWidget> window;
    PreviewTicker* ticker = nullptr;
};

// The texts of all labels below the root, at any depth. isVisibleTo leaves out those hidden within
// the root, whatever the state of the window around it.
std::vector<QString> texts(QWidget* root)
{
    std::vector<QString> out;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisibleTo(root))
            out.push_back(l->text());
    return out;
}

// Matches a label's whole text, not a part of it.
bool shows(QWidget* root, const QString& text)
{
    const auto all = texts(root);
    return std::find(all.begin(), all.end(), text) != all.end();
}

TEST(EffectPickerPage, ListsEveryGroupWithItsTitlesAndNotesAndTiles)
{
    EffectRig r;
    auto* page = r.show<EffectPickerPage>(620, 600, r.context, EffectPicker::screenEffect);
    for (const char* t : {"Current selection", "Available effects", "Click one to use it.", "Alarms",
             "Stays through the break", "Keeps you company through your break. Press Esc to clear it."})
        EXPECT_TRUE(shows(page, t)) << t;
    // One tile per effect in catalog order; random is the switch, not a tile.
    std::vector<QString> ids;
    for (EffectTile* t : page->tiles())
        ids.push_back(t->id());
    // Compared as a list, so a missing, extra or misplaced tile fails.
    EXPECT_EQ(ids, (std::vector<QString> {"screen.drawnRipple", "screen.lighthouse", "screen.redAlert",
                       "screen.realRipple", "screen.rainOnGlass", "screen.cloudyFog", "screen.fireflies",
                       "screen.snowfall", "screen.wildfire", "screen.codeRain"}));
    ASSERT_NE(page->randomSwitch(), nullptr);
    EXPECT_EQ(page->tile("screen.snowfall")->accessibleName(), "Snowfall");
    EXPECT_EQ(page->tile("screen.snowfall")->accessibleDescription(), "Starts as a focus ends");
    EXPECT_TRUE(page->tile("screen.snowfall")->isChecked());
    EXPECT_EQ(page->shownTitle()->text(), "Snowfall");
    EXPECT_EQ(page->shownNote()->text(), "Stays through the break. Press Esc to clear it.");
    // The id of the tile where the page starts: the chosen one, or an empty string while random is
    // on, as a later test shows.
    EXPECT_EQ(page->startAt(), "screen.snowfall");
    // Wide and high enough: pinned, four columns.
    EXPECT_TRUE(page->layoutNow().pinned);
    EXPECT_EQ(page->layoutNow().columns, 3);
    // Every tile shows its picture at 1.6 wide to high; the chosen one its mark.
    for (EffectTile* t : page->tiles())
        EXPECT_NEAR(t->pictureRect().height(), t->width() / 1.6, 0.5) << t->id().toStdString();
    EXPECT_EQ(page->tilePictures().size(), page->tiles().size());
    ASSERT_NE(page->preview(), nullptr);
    // 240 / 150 is the same 1.6 the tiles use.
    EXPECT_EQ(page->preview()->size(), QSize(240, 150));
    EXPECT_EQ(page->preview()->host().picture().option(), EffectOption::screen(ScreenEffect::snowfall));
    EXPECT_EQ(page->recordingNote(), nullptr) << "snowfall needs no permission";
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(page->preview());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->state().invisible) << "screen readers skip the picture";
    testing::saveRender(testing::renderWidget(*page, Qt::white), QStringLiteral("picker-page-screen-effects"));

    // This replaces the first page's window, so page is no longer valid from here on.
    auto* look = r.show<EffectPickerPage>(620, 600, r.context, EffectPicker::look);
    EXPECT_TRUE(shows(look, "One colour"));
    EXPECT_TRUE(shows(look, "Blends"));
    // Counted against the enum, so a look added there without a tile fails here.
    EXPECT_EQ(look->tiles().size(), allCases<OutlineLook>().size());
    // Looks are shown three times as wide as high: a tile 150 wide has a picture 50 high.
    EXPECT_NEAR(look->tile("line.ruby")->pictureRect().height(), look->tile("line.ruby")->width() / 3.0, 0.5);
    EXPECT_EQ(look->preview()->height(), 122);
    EXPECT_GT(look->preview()->width(), 500) << "the look's picture spans the block";
    EXPECT_EQ(look->randomSwitch(), nullptr);
    testing::saveRender(testing::renderWidget(*look, Qt::white), QStringLiteral("picker-page-looks"));
    for (EffectTile* t : look->tiles())
        EXPECT_EQ(t->tryButton(), nullptr) << t->id().toStdString();
    auto* companion = r.show<EffectPickerPage>(620, 600, r.context, EffectPicker::companion);
    for (const char* t : {"Cooking", "Growing", "Filling up", "Pets"})
        EXPECT_TRUE(shows(companion, t)) << t;
    EXPECT_EQ(companion->tiles().size(), allCases<Companion>().size());
}

TEST(EffectPickerPage, AClickChoosesOnlyWhatIsNotAlreadyChosenAndOn)
{
    EffectRig r;
    auto* page = r.show<EffectPickerPage>(620, 600, r.context, EffectPicker::screenEffect);
    // Snowfall is already chosen and on, so the click sends nothing, and the tile must stay
    // checked although a checkable button would normally flip.
    page->tile("screen.snowfall")->click();
    EXPECT_TRUE(r.performed.empty());
    EXPECT_TRUE(page->tile("screen.snowfall")->isChecked());
    page->tile("screen.wildfire")->click();
    ASSERT_EQ(r.performed.size(), 1u);
    // Only the command was recorded. The tile stays unchecked until the preference changes, which
    // the next lines do by hand.
    EXPECT_EQ(r.performed[0], AppCommand::chooseScreenEffect(ScreenEffect::wildfire));
    // The selection follows the store, not the click.
    EXPECT_FALSE(page->tile("screen.wildfire")->isChecked());
    r.rig.preferences.setScreenEffect(ScreenEffect::wildfire);
    EXPECT_TRUE(page->tile("screen.wildfire")->isChecked());
    EXPECT_FALSE(page->tile("screen.snowfall")->isChecked());
    // Off: the chosen one's tile turns it back on.
    r.rig.preferences.setScreenEffectOn(false);
    page->tile("screen.wildfire")->click();
    EXPECT_EQ(r.performed.back(), AppCommand::chooseScreenEffect(ScreenEffect::wildfire));

    // The switch for random, and the page with random chosen.
    page->randomSwitch()->click();
    // The switch sends one command to start random and a different one to stop it, depending on
    // what the store says and not on a flag of its own.
    EXPECT_EQ(r.performed.back(), AppCommand::plain(K::chooseRandomEffect));
    r.rig.preferences.setScreenEffectRandom(true);
    EXPECT_TRUE(page->randomSwitch()->isChecked());
    EXPECT_EQ(page->startAt(), QString());
    for (EffectTile* t : page->tiles())
        EXPECT_FALSE(t->isChecked()) << t->id().toStdString();
    EXPECT_EQ(page->shownTitle()->text(), "Random");
    // The description already says it, so the note is hidden rather than shown twice.
    EXPECT_FALSE(page->shownNote()->isVisibleTo(page)) << "the note repeats the description";
    page->randomSwitch()->click();
    EXPECT_EQ(r.performed.back(), AppCommand::plain(K::stopRandomEffect));
}

TEST(EffectPickerPage, TheTryButtonPlaysTheTilesEffectWithoutChoosingIt)
{
    EffectRig r;
    auto* page = r.show<EffectPickerPage>(620, 600, r.context, EffectPicker::screenEffect);
    ASSERT_NE(page->tile("screen.codeRain")->tryButton(), nullptr);
    QTest::mouseClick(page->tile("screen.codeRain")->tryButton(), Qt::LeftButton);
    // The whole list is compared: a click that also reached the tile beneath would add a command
    // to choose the effect.
    EXPECT_EQ(r.performed, std::vector {AppCommand::previewScreenEffect(ScreenEffect::codeRain)});
    EXPECT_EQ(page->tile("screen.codeRain")->tryButton()->toolTip(),
        "Plays it now on this screen. Any click or key press ends it.");
}

// Under the chosen effect's picture: the note of an effect that draws over
// a picture of the screen, or of random while the permission is missing.
TEST(EffectPickerPage, TheChosenPictureCarriesTheScreenRecordingNote)
{
    EffectRig r(S::notAsked);
    auto* page = r.show<EffectPickerPage>(620, 600, r.context, EffectPicker::screenEffect);
    EXPECT_EQ(page->recordingNote(), nullptr);
    // The page is already open, so the note has to appear from the change in the store alone.
    r.rig.preferences.setScreenEffect(ScreenEffect::rainOnGlass);
    auto* note = qobject_cast<ScreenRecordingNote*>(page->recordingNote());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->effect(), ScreenEffect::rainOnGlass);
    EXPECT_EQ(note->buttonText(), "Allow Screen Recording");
    note->button()->click();
    // The request names the effect, unlike the one random sends further down.
    EXPECT_EQ(r.performed.back(), AppCommand::askForScreenRecording(ScreenEffect::rainOnGlass));
    EXPECT_EQ(page->preview()->host().picture().option(), EffectOption::screen(ScreenEffect::rainOnGlass));

    r.rig.preferences.setScreenEffectRandom(true);
    // Random has a note class of its own, so the cast also proves that the single effect's note
    // was replaced.
    auto* random = qobject_cast<RandomScreenRecordingNote*>(page->recordingNote());
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->messageLabel()->text(), "Allow Screen Recording to include Real ripple, Rain on glass and Cloudy fog.");
    // Real ripple drops out of the list under Reduce Motion. The same note object is read again,
    // so it has to change its text in place.
    r.rig.setReduceMotion(true);
    EXPECT_EQ(random->messageLabel()->text(), "Allow Screen Recording to include Rain on glass and Cloudy fog.");
    random->button()->click();
    EXPECT_EQ(r.performed.back(), AppCommand::askForScreenRecording());

    // Allowed, random has nothing to ask for.
    EffectRig allowed(S::allowed);
    allowed.rig.preferences.setScreenEffectRandom(true);
    auto* calm = allowed.show<EffectPickerPage>(620, 600, allowed.context, EffectPicker::screenEffect);
    EXPECT_EQ(calm->recordingNote(), nullptr);
    allowed.rig.preferences.setScreenEffectRandom(false);
    allowed.rig.preferences.setScreenEffect(ScreenEffect::cloudyFog);
    // A single effect that needs the permission keeps its note even when it is granted, now only
    // to say so, while random above showed none.
    ASSERT_NE(qobject_cast<ScreenRecordingNote*>(calm->recordingNote()), nullptr);
    EXPECT_EQ(qobject_cast<ScreenRecordingNote*>(calm->recordingNote())->messageText(), "Screen Recording is allowed.");
}

// The tiles' pictures move on the window's ticker, the chosen one's too,
// and all stand still under Reduce Motion.
TEST(EffectPickerPage, ThePicturesMoveUnlessReduceMotionIsOn)
{
    EffectRig r;
    auto* page = r.show<EffectPickerPage>(620, 600, r.context, EffectPicker::screenEffect);
    EXPECT_TRUE(r.ticker->isSubscribed(page->preview()));
    for (EffectTile* t : page->tiles()) {
        // The real ripple and the wildfire show one fixed frame.
        const bool fixed = t->id() == "screen.realRipple" || t->id() == "screen.wildfire";
        // Compared for equality, so a moving tile without a subscription fails, and so does a
        // fixed one that wakes the ticker for nothing.
        EXPECT_EQ(r.ticker->isSubscribed(t), !fixed) << t->id().toStdString();
    }
    // Changed while the page is open: the pictures have to leave the ticker at once, not only when
    // the page is next made.
    r.rig.setReduceMotion(true);
    EXPECT_FALSE(r.ticker->isSubscribed(page->preview()));
    for (EffectTile* t : page->tiles())
        EXPECT_FALSE(r.ticker->isSubscribed(t)) << t->id().toStdString();
}

TEST(EffectPickerPage, ReminderModeWordsAndNarrowLayout)
{
    EffectRig r;
    // The field is set before the page is built, so the page starts with the reminder words.
    r.rig.reminder = true;
    const ReminderWords words = reminderWording(true);
    auto* page = r.show<EffectPickerPage>(539, 900, r.context, EffectPicker::screenEffect);
    EXPECT_FALSE(page->layoutNow().pinned);
    EXPECT_EQ(page->explanation()->text(), words.screenEffectDetail);
    EXPECT_EQ(page->tile("screen.snowfall")->accessibleDescription(), words.screenEffectHint);
    EXPECT_TRUE(shows(page, words.randomSentence));
    auto* look = r.show<EffectPickerPage>(539, 480, r.context, EffectPicker::look);
    // Narrower than the first page and lower than the one above, yet pinned: the looks need less
    // room than the screen effects before the selection can stay in place.
    EXPECT_TRUE(look->layoutNow().pinned);
    EXPECT_EQ(look->tile("line.ruby")->accessibleDescription(), "The line's look around the notch");
    r.rig.preferences.setFocusLine(OutlineLook::wick);
    EXPECT_EQ(look->shownDetail()->text(), words.wickSummary);
    // Resized narrow: one column and the selection scrolls with the list.
    look->resize(200, 300);
    EXPECT_FALSE(look->layoutNow().pinned);
    EXPECT_EQ(look->layoutNow().columns, 1);
}

TEST(ScreenEffectsPane, RowsActAndTheRecordingRowFollowsTheChoice)
{
    EffectRig r;
    r.navigation.setPane(SettingsPane::screenEffects);
    auto* pane = r.show<ScreenEffectsPane>(600, 700, r.context, r.navigation);
    EXPECT_EQ(pane->nameButton()->text(), "Snowfall");
    EXPECT_EQ(pane->chooseRow()->detail(), "Stays through the break. Press Esc to clear it.");
    EXPECT_TRUE(pane->effectSwitch()->isChecked());
    EXPECT_EQ(pane->recordingRow(), nullptr) << "snowfall needs no permission";

    ASSERT_NE(pane->picture(), nullptr);
    EXPECT_EQ(pane->picture()->host().picture().option(), EffectOption::screen(ScreenEffect::snowfall));
    EXPECT_FALSE(pane->picture()->isDimmed());
    // The picture grows with the pane up to 420 wide, and its height is rounded to a whole point:
    // 400 wide gives 250, and 420 gives 262.5, rounded to 263.
    EXPECT_LE(pane->picture()->width(), 420);
    EXPECT_EQ(pane->picture()->height(), std::lround(pane->picture()->width() / 1.6));
    EXPECT_EQ(pane->chooseRow()->value(), "Snowfall");
    testing::saveRender(testing::renderWidget(*pane, Qt::white), QStringLiteral("screen-effects-pane"));
    pane->effectSwitch()->click();
    EXPECT_EQ(r.performed.back(), AppCommand::setScreenEffectOn(false));
    EXPECT_TRUE(pane->effectSwitch()->isChecked()) << "the store decides, and the recorder changed nothing";
    QTest::mouseClick(pane->tryButton(), Qt::LeftButton);
    EXPECT_EQ(r.performed.back(), AppCommand::previewScreenEffect(ScreenEffect::snowfall));
    // Opening the picker is navigation, so it shows in the navigation object and not among the
    // commands.
    pane->chooseRow()->click();
    EXPECT_EQ(r.navigation.picker(), EffectPicker::screenEffect);

    // Rain on glass needs capture, which X11 always allows: the row only says so.
    r.rig.preferences.setScreenEffect(ScreenEffect::rainOnGlass);
    // The row exists only while the chosen effect needs it, so it is fetched anew after each
    // change instead of being kept in a variable.
    ASSERT_NE(pane->recordingRow(), nullptr);
    EXPECT_EQ(pane->recordingRow()->titleText(), "✓ Screen Recording is allowed.");
    // No text means no button: there is nothing left to ask for.
    EXPECT_EQ(pane->recordingRow()->buttonText(), QString());
    // Random while allowed: no row; the try button plays a random one.
    r.rig.preferences.setScreenEffectRandom(true);
    EXPECT_EQ(pane->recordingRow(), nullptr);
    QTest::mouseClick(pane->tryButton(), Qt::LeftButton);
    EXPECT_EQ(r.performed.back(), AppCommand::plain(K::previewRandomEffect));
    // Off: no row at all, and the picture dims.
    r.rig.preferences.setScreenEffectRandom(false);
    // With the effect off the permission row goes as well, although rain on glass is still the
    // stored choice.
    r.rig.preferences.setScreenEffectOn(false);
    EXPECT_EQ(pane->recordingRow(), nullptr);
    EXPECT_TRUE(pane->picture()->isDimmed());
    EXPECT_FALSE(pane->effectSwitch()->isChecked());
    QTest::mouseClick(pane->tryButton(), Qt::LeftButton);
    EXPECT_EQ(r.performed.back(), AppCommand::previewScreenEffect(ScreenEffect::rainOnGlass)) << "trying works while off";
    EXPECT_EQ(pane->additionalSection()->footer()->text(),
        "Starts a few seconds before a focus ends. Waits while you type, skips calls. Press Esc to clear it.");
}

TEST(ScreenRecordingRow, TextsAndButtonByStatus)
{
    struct Case {
        S status;
        std::optional<ScreenEffect> effect;
        bool privacyPage;
        QString explanation;
        QString button;
    };
    // The button depends on the status and on whether the system has a page to open: Continue
    // before the user was asked, the settings button after a refusal, and none after a refusal
    // without such a page. Without an effect the row stands for random and names all three effects
    // that need capture.
    const Case cases[] {
        {S::notAsked, ScreenEffect::cloudyFog, true, "Used by Cloudy fog.", "Continue"},
        {S::denied, ScreenEffect::cloudyFog, true, "Used by Cloudy fog. Screen Recording is off for Quillet.",
            "Open the system's settings"},
        {S::denied, ScreenEffect::cloudyFog, false, "Used by Cloudy fog. Screen Recording is off for Quillet.", ""},
        {S::notAsked, std::nullopt, true, "Used by Real ripple, Rain on glass and Cloudy fog.", "Continue"},
        {S::allowed, std::nullopt, true, "Used by Real ripple, Rain on glass and Cloudy fog.", "Continue"},
    };
    for (const Case& c : cases) {
        EffectRig r(c.status);
        r.hasPrivacyPage = c.privacyPage;
        auto* row = r.show<ScreenRecordingRow>(500, 120, r.context, c.effect);
        // Names the failing case by its status and effect, since all cases share the checks below.
        SCOPED_TRACE(std::string(toString(c.status)) + " " + (c.effect ? std::string(toString(*c.effect)) : "random"));
        EXPECT_EQ(row->status(), c.status);
        EXPECT_EQ(row->titleText(), "Allow Screen Recording");
        EXPECT_EQ(row->explanation(), c.explanation);
        EXPECT_EQ(row->buttonText(), c.button);
    }
}

TEST(ScreenRecordingRow, OpeningTheSettingsAsksForARestartAndContinueAsks)
{
    EffectRig r(S::denied);
    auto* row = r.show<ScreenRecordingRow>(500, 120, r.context, ScreenEffect::realRipple);
    // Opening the page succeeds, so the row moves on to its restart step, and the same button then
    // sends the relaunch command.
    row->button()->click();
    EXPECT_EQ(r.privacyOpened, 1);
    EXPECT_EQ(row->buttonText(), "Restart Quillet");
    EXPECT_EQ(row->explanation(), "After you turn on Screen Recording in the system's settings, restart Quillet to finish.");
    row->button()->click();
    EXPECT_EQ(r.performed.back(), AppCommand::plain(K::relaunch));

    // A page that fails to open leaves the row as it was.
    EffectRig failing(S::denied);
    auto* stays = failing.show<ScreenRecordingRow>(500, 120, failing.context, ScreenEffect::cloudyFog);
    // Taken away only after the row was built with its button, so the click still reaches the
    // opening function, which counts the call and returns false. The row then reads the flag again
    // and drops the button.
    failing.hasPrivacyPage = false;
    stays->button()->click();
    EXPECT_EQ(failing.privacyOpened, 1);
    EXPECT_EQ(stays->status(), S::denied);
    EXPECT_EQ(stays->buttonText(), "");

    EffectRig fresh(S::notAsked);
    auto* ask = fresh.show<ScreenRecordingRow>(500, 120, fresh.context, ScreenEffect::cloudyFog);
    // On screen the button only says "Continue"; a screen reader also hears what it leads to.
    EXPECT_EQ(ask->button()->accessibleName(), "Continue to Screen Recording");
    ask->button()->click();
    EXPECT_EQ(fresh.performed.back(), AppCommand::askForScreenRecording(ScreenEffect::cloudyFog));
    // Random asks on behalf of every effect that needs it, naming none.
    auto* random = fresh.show<ScreenRecordingRow>(500, 120, fresh.context, std::nullopt);
    random->button()->click();
    EXPECT_EQ(fresh.performed.back(), AppCommand::askForScreenRecording());
}

TEST(ScreenRecordingRow, TheWhyNoteOpensOnClickAndClosesOnAPressElsewhere)
{
    EffectRig r(S::notAsked);
    // Set before the row is made. Real ripple is left out of the list and of the note, which is
    // why the note speaks of "these two".
    r.rig.display.reduceMotion = true;
    auto* row = r.show<ScreenRecordingRow>(500, 120, r.context, std::nullopt);
    EXPECT_EQ(row->explanation(), "Used by Rain on glass and Cloudy fog.");
    QTest::mouseClick(row->whyButton(), Qt::LeftButton);
    ASSERT_NE(row->whyNote(), nullptr);
    EXPECT_TRUE(shows(row->whyNote(), "Until you allow it, Random skips these two."));
    EXPECT_FALSE(shows(row->whyNote(), "**Real ripple:** it ripples like water."));
    // A press in the window, away from the note. Closing it is finished by the event loop, hence
    // the settle() before the check.
    QTest::mousePress(r.window.get(), Qt::LeftButton, {}, QPoint(480, 110));
    settle();
    EXPECT_EQ(row->whyNote(), nullptr);
}

// Sends the enter or leave event straight to the widget, so the tests don't depend on a real
// pointer. Time passes only through the rig's clock.
void pointer(QWidget* w, bool over)
{
    if (over) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
}

TEST(ScreenRecordingRow, TheWhyNoteFollowsAPointerThatRests)
{
    EffectRig r(S::notAsked);
    auto* row = r.show<ScreenRecordingRow>(500, 120, r.context, ScreenEffect::realRipple);
    // Passing over the question mark opens nothing.
    pointer(row->whyButton(), true);
    // 0.1 s is too short to open the note. The full second after leaving would bring out a timer
    // that was not cancelled.
    r.clock.advanceSeconds(0.1);
    pointer(row->whyButton(), false);
    r.clock.advanceSeconds(1);
    EXPECT_EQ(row->whyNote(), nullptr);
    // Resting on it does; moving onto the note in time keeps it open.
    pointer(row->whyButton(), true);
    // Opens no later than 0.2 s after the pointer arrives, and not yet at 0.1 s as shown above.
    r.clock.advanceSeconds(0.2);
    ASSERT_NE(row->whyNote(), nullptr);
    EXPECT_TRUE(shows(row->whyNote(), "Until you allow it, a simpler version plays."));
    pointer(row->whyButton(), false);
    // The pointer gets to the note 0.2 s after leaving the question mark, inside the 0.3 s before
    // closing. Entering has to cancel that closing, which the second that follows confirms.
    r.clock.advanceSeconds(0.2);
    pointer(row->whyNote(), true);
    r.clock.advanceSeconds(1);
    ASSERT_NE(row->whyNote(), nullptr);
    EXPECT_TRUE(row->pointerOnNote());
    // Away from both for 0.3 s closes it, and the note's pointer is cleared.
    QWidget* note = row->whyNote();
    pointer(note, false);
    r.clock.advanceSeconds(0.29);
    EXPECT_NE(row->whyNote(), nullptr);
    // 0.29 s and 0.02 s make 0.31 s, so the two checks lie on either side of the 0.3 s limit.
    r.clock.advanceSeconds(0.02);
    settle();
    EXPECT_EQ(row->whyNote(), nullptr);
    EXPECT_FALSE(row->pointerOnNote());
}

TEST(NotchPane, RowsWriteTheStoreAtOnceAndItSurvivesARestart)
{
    EffectRig r;
    auto* pane = r.show<NotchPane>(600, 900, r.context, r.navigation);
    ASSERT_EQ(pane->lookTiles().size(), 4u);
    EXPECT_TRUE(pane->lookTiles()[1]->isChecked()) << "smoked by default";
    QTest::mouseClick(pane->lookTiles()[2], Qt::LeftButton);
    pane->hideInFullScreen()->click();
    pane->hideFromCapture()->click();
    pane->pillHiding()->setCurrentIndex(0);
    // A combo box sends activated only when the user picks an entry, not when code sets the index,
    // so the test sends it by hand. Index 0 is PillHiding::show, as the reread value confirms.
    emit pane->pillHiding()->activated(0);
    EXPECT_TRUE(pane->lookTiles()[2]->isChecked());
    EXPECT_FALSE(pane->lookTiles()[1]->isChecked());
    EXPECT_TRUE(shows(pane, "Has no effect here: X11 lets any app take pictures of the screen."));

    // Another QSettings on the same file and a new Preferences, so the values come from what was
    // stored and not from the object the pane changed.
    QSettings again(r.rig.dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
    Preferences reread(again);
    EXPECT_EQ(reread.panelLook(), PanelLook::liquidGlass);
    EXPECT_TRUE(reread.hideInFullScreen());
    EXPECT_TRUE(reread.hideFromCapture());
    EXPECT_EQ(reread.pillHiding(), PillHiding::show);

    // The chosen tile again still writes its look, with no change to tell.
    QSignalSpy changes(&r.rig.preferences, &Preferences::settingChanged);
    // Removed behind the preferences' back, so only a real write can bring the key back. The look
    // itself is the same as before, so no change may be announced.
    r.rig.settings.remove(QStringLiteral("panelLook"));
    QTest::mouseClick(pane->lookTiles()[2], Qt::LeftButton);
    r.rig.settings.sync();
    EXPECT_EQ(r.rig.settings.value(QStringLiteral("panelLook")).toString(), "liquidGlass");
    EXPECT_EQ(changes.count(), 0);
}

TEST(NotchPane, SwitchesPerformTheirCommandsAndShowOnNotchFollowsThem)
{
    EffectRig r;
    // Every screen has a notch here, so the setting for pills is disabled and its detail text says
    // why.
    r.pillScreen = false;
    auto* pane = r.show<NotchPane>(600, 900, r.context, r.navigation);
    EXPECT_TRUE(pane->showOnNotch()->isEnabled()) << "the companion is on by default";
    EXPECT_FALSE(pane->pillHiding()->isEnabled());
    EXPECT_EQ(pane->pillDetail()->text(), "Only for screens without a physical notch.");
    pane->lineSwitch()->click();
    EXPECT_EQ(r.performed.back(), AppCommand::setLineOn(true));
    pane->companionSwitch()->click();
    // The companion is on by default, so the click asks to turn it off, but the stored value stays
    // on until the line below changes it.
    EXPECT_EQ(r.performed.back(), AppCommand::setCompanionOn(false));
    EXPECT_EQ(pane->journey()->pictureState().companion, r.rig.preferences.companion());
    r.rig.preferences.setCompanionOn(false);
    // The button needs the line or the companion, and the line is still off. Turning the line on
    // enables it again.
    EXPECT_FALSE(pane->showOnNotch()->isEnabled());
    EXPECT_FALSE(pane->journey()->pictureState().line);
    EXPECT_FALSE(pane->journey()->pictureState().companion) << "both off: a bare island";
    r.rig.preferences.setFocusLineOn(true);
    EXPECT_TRUE(pane->showOnNotch()->isEnabled());
    EXPECT_EQ(pane->journey()->pictureState().line, OutlineLook::sapphire);
    // The picture goes by the navigation's visibility flag, not by whether its widget is on
    // screen.
    EXPECT_FALSE(pane->journey()->animates()) << "the window is not visible yet";
    r.navigation.setWindowVisible(true);
    EXPECT_TRUE(pane->journey()->animates());
    pane->showOnNotch()->click();
    EXPECT_EQ(r.performed.back(), AppCommand::plain(K::previewWhileRunning));
    EXPECT_EQ(pane->lineLook()->value(), "Sapphire");
    // "companion." has 10 characters; the check covers the kind of option and not which companion
    // it is.
    EXPECT_EQ(pane->companionLook()->thumbnail().option().id().substr(0, 10), "companion.");
    testing::saveRender(testing::renderWidget(*pane, Qt::white), QStringLiteral("notch-pane"));
    r.navigation.setPane(SettingsPane::notch);
    pane->companionLook()->click();
    EXPECT_EQ(r.navigation.picker(), EffectPicker::companion);

    // Side by side from 520 points.
    pane->resize(520, 900);
    EXPECT_TRUE(pane->isWide());
    pane->resize(519, 900);
    EXPECT_FALSE(pane->isWide());

    // Changed with the pane open, so every text below has to be renewed in place.
    r.rig.setReminder(true);
    const ReminderWords words = reminderWording(true);
    EXPECT_EQ(pane->journey()->buttons().size(), 2u);
    EXPECT_EQ(pane->journey()->buttons().front()->text(), words.work);
    EXPECT_EQ(pane->lineDetail()->text(), words.lineRowDetail);
    EXPECT_EQ(pane->previewSection()->footer()->text(), words.notchEffectsFooter);
    r.rig.display.reduceTransparency = true;
    r.rig.display.reduceMotion = true;
    // The two display options were set as plain fields, which tells nobody, so the signal is sent
    // once by hand for both.
    emit r.rig.notifier.displayOptionsChanged();
    // The window still counts as visible, so Reduce Motion alone stops the picture.
    EXPECT_FALSE(pane->journey()->animates());
    EXPECT_EQ(pane->panelSection()->footer()->text(),
        "Reduce Transparency is on in the system's settings, so the notch always uses Black.");
}

TEST(LookTile, DrawsTheSelectedBorderInTheAccentColour)
{
    EffectRig r;
    auto* pane = r.show<NotchPane>(600, 900, r.context, r.navigation);
    auto accentShare = [](LookTile* tile) {
        // Widget coordinates are used on the grabbed image as they are, which needs a device pixel
        // ratio of 1.
        const QImage image = tile->grab().toImage();
        const QColor accent = tile->palette().color(QPalette::Highlight);
        int hits = 0, total = 0;
        // The picture's left edge column, inside the rounded corners.
        const QRect p = tile->pictureRect();
        // Leaves out 20 rows at each end, where the rounded corners would bring in other colours.
        for (int y = p.top() + 20; y < p.bottom() - 20; ++y) {
            const QColor c = image.pixelColor(p.left() + 1, y);
            ++total;
            // The three channel differences together must stay below 40, which allows for smoothed
            // edges. The result is the share of matching rows, from 0 to 1.
            if (std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) + std::abs(c.blue() - accent.blue()) < 40)
                ++hits;
        }
        return double(hits) / total;
    };
    // Smoked, the second tile, is the default, so it has the accent border and the first has none.
    EXPECT_GT(accentShare(pane->lookTiles()[1]), 0.9);
    EXPECT_LT(accentShare(pane->lookTiles()[0]), 0.1);
}

// Every heading and row title of the two panes finds its pane, so what the
// user reads there can be searched for.
TEST(EffectPanes, TheSearchFindsEveryRowOfThePanes)
{
    EffectRig r;
    r.navigation.setPane(SettingsPane::notch);
    const SettingsSearch search({});
    // Gathers what a reader sees as titles: section headings, switches, choice rows and look
    // tiles. Plain buttons are not gathered, so their texts are added by hand in the table below.
    auto titles = [](QWidget* pane) {
        QStringList out;
        for (PaneSection* s : pane->findChildren<PaneSection*>())
            if (!s->header()->text().isEmpty())
                out << s->header()->text();
        for (QCheckBox* c : pane->findChildren<QCheckBox*>())
            out << c->text();
        // The two "Look" rows are found under their groups' names.
        for (EffectChoiceRow* row : pane->findChildren<EffectChoiceRow*>())
            if (row->accessibleName() != "Look")
                out << row->accessibleName();
        for (LookTile* tile : pane->findChildren<LookTile*>())
            out << tile->text();
        return out;
    };
    // Each pane's window goes when the next one shows: read its titles first.
    const QStringList notchTitles = titles(r.show<NotchPane>(600, 900, r.context, r.navigation));
    const QStringList effectTitles = titles(r.show<ScreenEffectsPane>(600, 900, r.context, r.navigation));
    const std::pair<SettingsPane, QStringList> panes[] {
        {SettingsPane::notch, notchTitles + QStringList {"Show on notch"}},
        {SettingsPane::screenEffects, effectTitles + QStringList {"Try it"}},
    };
    for (const auto& [pane, all] : panes) {
        // Without this an empty list would pass the loop with nothing checked.
        EXPECT_GE(all.size(), 5);
        for (const QString& title : all) {
            // It is enough that one group of results contains the pane; the search may find other
            // panes too.
            bool found = false;
            for (const SettingsGroup& g : search.results(title, {}, nullptr))
                found = found || std::find(g.panes.begin(), g.panes.end(), pane) != g.panes.end();
            EXPECT_TRUE(found) << toString(pane) << ": " << title.toStdString();
        }
    }
}

} // namespace
} // namespace quillet
