/*
 * Runs the sound pane and the chime picker against a real Chime whose player and clock are fakes,
 * so sounds start, stop and advance without audio or waiting. A click becomes an AppCommand, the
 * rig records it and then carries it out on the preferences or the chime, and the widgets follow
 * those two. The tests therefore check both the order of commands and what is shown afterwards. In
 * each test the rig is declared before the widgets, because the context they get holds callbacks
 * into it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>

#include "core/chime_picker_layout.h"
#include "platform/fake/fake_sound_player.h"
#include "platform/fake/manual_schedule.h"
#include "settings/chime_picker_page.h"
#include "settings/chime_player.h"
#include "settings/chime_round_button.h"
#include "settings/chime_row.h"
#include "settings/chime_track_view.h"
#include "settings/live_chime_track.h"
#include "settings/settings_navigation.h"
#include "settings/sound_pane.h"
#include "signals/chime.h"
#include "tests/settings/settings_rig_support.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using testing::SettingsRig;
using ::testing::ElementsAre;
using K = AppCommand::Kind;

// The settings and a real chime player over fake sounds. Commands are
// recorded; those that choose or play a chime act as the program does.
struct SoundRig : SettingsRig {
    // The player and the schedule must stay above the chime, which is built from both.
    FakeSoundPlayer player;
    ManualSchedule schedule;
    Chime chime {player, schedule.clock(), schedule.schedule()};
    std::vector<AppCommand> commands;
    NotificationAccess access = NotificationAccess::allowed(true);
    // Lends its objectNameChanged signal as the notice that access has changed, so the rig needs
    // no signal class of its own.
    QObject accessSource;
    // Counts the refresh requests. setAccess() raises it too, so a test that checks the count has
    // to do so before calling that.
    int accessReads = 0;
    SettingsContext ctx;

    SoundRig()
    {
        // Gives the fake player a file for each catalogue id, under the same name that the tests
        // later look for in its list of played files.
        for (const auto& id : ChimeSound::allIDs())
            player.files.insert("QuilletChime-" + id + ".wav");
        ctx = context();
        ctx.services.chime = &chime;
        ctx.services.clock = schedule.clock();
        // The command is recorded before it takes effect, so the list keeps the order in which
        // they were sent. Kinds without a branch here are recorded and do nothing else. The
        // lambdas hold this, so a rig must stay where it was built.
        ctx.services.perform = [this](const AppCommand& c) {
            commands.push_back(c);
            if (c.kind == K::chooseChime) {
                // Choosing a sound also ends random mode. It plays nothing: a row that chooses and
                // plays has to send two commands.
                preferences.setChimeSound(c.text());
                preferences.setChimeRandom(false);
            } else if (c.kind == K::setChimeRandom) {
                preferences.setChimeRandom(c.flag());
            } else if (c.kind == K::previewChime) {
                chime.play(c.text());
            } else if (c.kind == K::playChime) {
                chime.play(preferences.chosenChime().value_or("knock"));
            } else if (c.kind == K::stopChime) {
                chime.stop();
            }
        };
        ctx.services.notificationAccess = [this] { return access; };
        ctx.services.refreshNotificationAccess = [this] { ++accessReads; };
        // The receiver is the connection's context object, so Qt drops the connection when that
        // object is destroyed and a closed pane is no longer called.
        ctx.services.watchNotificationAccess = [this](QObject* receiver, std::function<void()> changed) {
            QObject::connect(&accessSource, &QObject::objectNameChanged, receiver, std::move(changed));
        };
    }
    void setAccess(NotificationAccess a)
    {
        // The new value must be in place first, because setObjectName() runs the connected
        // callbacks before it returns. Qt emits objectNameChanged only for a name that differs,
        // and the rising counter provides that: after one refresh on showing, the first call here
        // sets the name "2".
        access = a;
        accessSource.setObjectName(QString::number(++accessReads));
    }
    std::vector<K> kinds() const
    {
        std::vector<K> out;
        for (const auto& c : commands)
            out.push_back(c.kind);
        return out;
    }
};

template <class T>
T* named(QWidget& root, const char* name)
{
    T* found = root.findChild<T*>(QLatin1String(name));
    // Reports a wrong name by its text, but the test goes on and gets null back. The search is
    // made anew on each call, so it also finds a widget that replaced an earlier one.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The rows come in the order in which they were added to the page, and the page keeps owning them.
// Tests fetch them again after a change and don't rely on old pointers.
std::vector<ChimeRow*> rows(QWidget& page)
{
    const auto found = page.findChildren<ChimeRow*>();
    return {found.begin(), found.end()};
}

TEST(SoundPane, FixedAndRandomChoicesReadTheirOwnWords)
{
    SoundRig rig;
    rig.preferences.setChimeSound("knock");
    SettingsNavigation navigation;
    SoundPane pane(rig.ctx, navigation);
    const ChimeSound& knock = *ChimeSound::find("knock");
    EXPECT_EQ(named<QPushButton>(pane, "chooseSound")->text().toStdString(), knock.name);
    const QString detail = named<QLabel>(pane, "chimeDetail")->text();
    // Checks the form of the detail text only, so a sound's length may change without breaking the
    // test.
    EXPECT_TRUE(detail.contains(QStringLiteral(" · "))) << detail.toStdString();
    EXPECT_TRUE(detail.endsWith(QStringLiteral(" s"))) << detail.toStdString();
    EXPECT_EQ(pane.findChild<ChimePlayer*>()->button()->accessibleName().toStdString(), "Play " + knock.name);

    rig.preferences.setChimeRandom(true);
    EXPECT_EQ(named<QPushButton>(pane, "chooseSound")->text(), "Random");
    // The 30 is written out here and in the next line, so both texts must change along with the
    // size of the catalogue.
    EXPECT_EQ(named<QLabel>(pane, "chimeDetail")->text(), "All 30 sounds");
    EXPECT_EQ(pane.findChild<QLabel*>("rowDetail")->text(), "A different sound each time, from all 30.");
    ChimePlayer* player = pane.findChild<ChimePlayer*>();
    EXPECT_EQ(player->button()->accessibleName(), "Play one at random");
    // The random button plays, and never turns into a stop button.
    player->button()->click();
    EXPECT_THAT(rig.kinds(), ElementsAre(K::playChime));
    // Makes sure that a sound is really playing, since otherwise the absence of a stop button
    // would prove nothing.
    ASSERT_TRUE(rig.chime.playing());
    EXPECT_FALSE(pane.findChild<ChimePlayer*>()->showsStop());
}

TEST(SoundPane, CapsuleAndRowOpenTheChimesAndThePlayerPlaysAndStops)
{
    SoundRig rig;
    rig.preferences.setChimeSound("knock");
    SettingsNavigation navigation;
    // The chimes page opens from the sound pane, so that pane is made current before the buttons
    // are tried.
    navigation.setPane(SettingsPane::sound);
    SoundPane pane(rig.ctx, navigation);
    for (const char* name : {"chooseSound", "chimeChoice"}) {
        named<QPushButton>(pane, name)->click();
        EXPECT_TRUE(navigation.showsChimes()) << name;
        // Going back gives the second button the same starting point as the first.
        navigation.back();
        EXPECT_FALSE(navigation.showsChimes());
    }
    ChimePlayer* player = pane.findChild<ChimePlayer*>();
    player->button()->click();
    EXPECT_TRUE(player->showsStop());
    EXPECT_EQ(player->button()->accessibleName(), "Stop");
    player->button()->click();
    EXPECT_THAT(rig.kinds(), ElementsAre(K::playChime, K::stopChime));
    EXPECT_FALSE(player->showsStop());
}

TEST(SoundPane, TheSwitchWritesOnlyTheSoundSettingAndSurvivesARestart)
{
    SoundRig rig;
    std::vector<Setting> changed;
    // Connected after the rig is set up, so the list holds only what the switch changes.
    QObject::connect(&rig.preferences, &Preferences::settingChanged, [&](Setting s) { changed.push_back(s); });
    SettingsNavigation navigation;
    SoundPane pane(rig.ctx, navigation);
    QCheckBox* toggle = named<QCheckBox>(pane, "soundEnabled");
    EXPECT_EQ(toggle->text(), "Chime when a focus or break ends");
    ASSERT_TRUE(toggle->isChecked());
    toggle->click();
    EXPECT_THAT(changed, ElementsAre(Setting::soundEnabled));
    // The switch writes the preference directly, unlike the chime choices, which go through
    // commands.
    EXPECT_TRUE(rig.commands.empty());
    QSettings again(rig.settings.fileName(), QSettings::IniFormat);
    EXPECT_FALSE(Preferences(again).soundEnabled());

    // The mode changes the words of the switch but must not touch its state, which is still off
    // from the click above.
    rig.setReminder(true);
    EXPECT_EQ(named<QCheckBox>(pane, "soundEnabled")->text(), reminderWording(true).chimeSwitch);
    EXPECT_FALSE(named<QCheckBox>(pane, "soundEnabled")->isChecked());
}

TEST(SoundPane, ShowsEachNotificationStateAndAsksAgainWhenShown)
{
    SoundRig rig;
    SettingsNavigation navigation;
    SoundPane pane(rig.ctx, navigation);
    pane.show();
    // Showing the pane asks for a refresh exactly once.
    EXPECT_EQ(rig.accessReads, 1);
    const std::pair<NotificationAccess, const char*> table[] {
        {NotificationAccess::allowed(true), "Allowed"},
        {NotificationAccess::allowed(false), "Allowed, sound off in the system's settings"},
        {NotificationAccess::notAsked(), "Asked at your first focus"},
        {NotificationAccess::denied(), "Off: no notification service is running"},
    };
    for (const auto& [access, text] : table) {
        // Each state reaches the pane that is already open through the watch callback, with no new
        // pane and no second show().
        rig.setAccess(access);
        EXPECT_EQ(named<QLabel>(pane, "notificationAccess")->text(), text);
    }
}

TEST(ChimePickerPage, ListsEveryChimeAndMarksOnlyTheChosenOne)
{
    SoundRig rig;
    rig.preferences.setChimeSound("knock");
    ChimePickerPage page(rig.ctx);
    page.resize(640, 600);
    const auto all = rows(page);
    ASSERT_EQ(all.size(), ChimeSound::catalog().size());
    std::vector<std::string> ids;
    for (ChimeRow* row : all) {
        ids.push_back(row->sound().id);
        EXPECT_EQ(row->isSelected(), row->sound().id == "knock");
        EXPECT_DOUBLE_EQ(row->trackWidth(), ChimePickerLayout::trackWidth(ChimePickerLayout::listWidth(640)));
    }
    // Compares the order as well as the contents: the rows must follow the catalogue.
    EXPECT_EQ(ids, ChimeSound::allIDs());
    EXPECT_EQ(named<QLabel>(page, "currentName")->text().toStdString(), ChimeSound::find("knock")->name);
    EXPECT_EQ(page.startAt(), std::optional<std::string>("knock"));
    const ChimeRow* chosen = *std::find_if(all.begin(), all.end(), [](ChimeRow* r) { return r->isSelected(); });
    // The chosen row draws no divider on its upper edge; the next test checks the one below it.
    EXPECT_FALSE(chosen->hasDividerAbove());
    // Two separators mean that the name read out has three parts.
    EXPECT_EQ(chosen->accessibleName().count(QStringLiteral(", ")), 2);
}

TEST(ChimePickerPage, ARowChoosesAndPlaysItsRoundButtonOnlyPlays)
{
    SoundRig rig;
    // In random mode no single sound is chosen, so no row may be marked.
    rig.preferences.setChimeRandom(true);
    ChimePickerPage page(rig.ctx);
    page.resize(640, 600);
    for (ChimeRow* row : rows(page))
        EXPECT_FALSE(row->isSelected());
    ChimeRow* second = rows(page)[1];
    const std::string id = second->sound().id;
    second->button()->click();
    EXPECT_THAT(rig.kinds(), ElementsAre(K::previewChime));
    EXPECT_EQ(rig.player.played.back(), "QuilletChime-" + id + ".wav");
    // Previewing leaves the choice alone: random mode is still on.
    EXPECT_TRUE(rig.preferences.chimeRandom());
    EXPECT_TRUE(second->showsStop());
    second->button()->click();
    EXPECT_EQ(rig.kinds().back(), K::stopChime);

    rows(page)[1]->click();
    // The first two entries come from the round button, the last two from the row. The choice is
    // sent before the preview, so index 2 is the command that carries the id.
    EXPECT_THAT(rig.kinds(), ElementsAre(K::previewChime, K::stopChime, K::chooseChime, K::previewChime));
    EXPECT_EQ(rig.commands[2].text(), id);
    EXPECT_FALSE(rig.preferences.chimeRandom());
    EXPECT_TRUE(rows(page)[1]->isSelected());
    // With row 1 chosen, row 2 loses the divider on their shared edge. Row 3 is clear of the
    // selection and has its divider, unless it starts a new group.
    EXPECT_FALSE(rows(page)[2]->hasDividerAbove());
    EXPECT_TRUE(rows(page)[3]->hasDividerAbove() || rows(page)[3]->sound().group != rows(page)[2]->sound().group);
    // A sound started elsewhere shows Stop in its row too.
    rig.chime.stop();
    // The rows follow the chime itself, so a stop that came from no button also clears the sign.
    EXPECT_FALSE(rows(page)[1]->showsStop());
    // The header's player plays the chosen sound, which is the one in row 1, so both show the same
    // playback.
    named<ChimePlayer>(page, "currentPlayer")->button()->click();
    EXPECT_EQ(rig.kinds().back(), K::previewChime);
    EXPECT_TRUE(rows(page)[1]->showsStop());

    QSettings again(rig.settings.fileName(), QSettings::IniFormat);
    EXPECT_EQ(Preferences(again).chosenChime(), std::optional(id));
}

// Share of a region's pixels that differ clearly from the ground.
double inked(const QImage& image, const QRect& region, QRgb ground)
{
    int count = 0;
    // Clips the region to the image so that no pixel outside it is read. QRect's right() and
    // bottom() are the last pixels inside, hence the <= in the loops.
    const QRect r = region.intersected(image.rect());
    // The difference in grey must be more than 24: on a ground of 236, a pixel of 211 counts and
    // one of 212 doesn't, which leaves out faint shading.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += std::abs(qGray(image.pixel(x, y)) - qGray(ground)) > 24;
    // A region wholly outside the image is empty and gives 0 instead of a division by zero.
    return r.isEmpty() ? 0 : double(count) / (r.width() * r.height());
}

TEST(SoundPane, ThePlayerAndTheChoiceShowTheSoundsWaveformAndRandomShowsNone)
{
    SoundRig rig;
    rig.preferences.setChimeSound("knock");
    SettingsNavigation navigation;
    SoundPane pane(rig.ctx, navigation);
    pane.resize(560, 520);
    pane.show();
    // Lets the layout and pending events finish, because the sizes and positions read below depend
    // on them.
    testing::settle();
    auto* live = qobject_cast<LiveChimeTrack*>(pane.findChild<ChimePlayer*>()->track());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->sound().id, "knock");
    EXPECT_EQ(live->height(), ChimePlayer::kTrackHeight);
    EXPECT_GT(live->width(), 200);
    const QImage image = testing::renderWidget(pane, QColor(236, 236, 236));
    testing::saveRender(image, QStringLiteral("sound_pane_fixed"));
    // The image shows the whole pane, so the track's rectangle is moved from its own coordinates
    // into the pane's.
    const QRect bars(live->mapTo(&pane, QPoint(0, 0)), live->size());
    EXPECT_GT(inked(image, bars, qRgb(236, 236, 236)), 0.05);
    // The choice row's thumbnail, on the button's leading side.
    QPushButton* choice = named<QPushButton>(pane, "chimeChoice");
    // The area measured is 48 by 30, starts 4 pixels from the button's left edge and is centred in
    // its height.
    const QRect thumb(choice->mapTo(&pane, QPoint(4, (choice->height() - 30) / 2)), QSize(48, 30));
    EXPECT_GT(inked(image, thumb, qRgb(236, 236, 236)), 0.08);
    EXPECT_EQ(choice->text().toStdString(), ChimeSound::find("knock")->name);

    rig.preferences.setChimeRandom(true);
    testing::settle();
    // Fetched again, since switching to random may have replaced the player. Its track is then of
    // another type, and the failed cast shows that no live waveform is left.
    ChimePlayer* player = pane.findChild<ChimePlayer*>();
    EXPECT_EQ(qobject_cast<LiveChimeTrack*>(player->track()), nullptr);
    auto* flat = qobject_cast<ChimeTrackView*>(player->track());
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(flat->sound());
    testing::saveRender(testing::renderWidget(pane, QColor(236, 236, 236)), QStringLiteral("sound_pane_random"));
}

TEST(ChimePickerPage, EachRowShowsItsLiveWaveformAndTheRowsButtonIsRowSized)
{
    SoundRig rig;
    rig.preferences.setChimeSound("knock");
    ChimePickerPage page(rig.ctx);
    page.resize(640, 700);
    page.show();
    testing::settle();
    for (ChimeRow* row : rows(page)) {
        auto* track = qobject_cast<LiveChimeTrack*>(row->track());
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->sound().id, row->sound().id);
        EXPECT_EQ(track->size(), QSize(int(row->trackWidth()), 32));
        // Lets mouse events pass through to the row. The click further down is sent straight to
        // the row, so this line is what covers the passing on.
        EXPECT_TRUE(track->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(row->button()->size(), QSize(28, 28));
        // Between the texts and the length, clear of the round button.
        EXPECT_GT(track->x(), row->button()->geometry().right());
        EXPECT_LE(track->geometry().right(), row->width() - 10 - 38);
    }
    ChimeRow* second = rows(page)[1];
    // A click on the waveform goes to the row: it chooses and plays.
    QTest::mouseClick(second, Qt::LeftButton, {}, second->track()->geometry().center());
    EXPECT_THAT(rig.kinds(), ElementsAre(K::chooseChime, K::previewChime));
    // Time moves only when the schedule is advanced, so the sound is 200 ms in and the track has a
    // progress to show.
    rig.schedule.advance(Duration::milliseconds(200));
    testing::settle();
    auto* track = qobject_cast<LiveChimeTrack*>(rows(page)[1]->track());
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->progress().has_value());
    testing::saveRender(testing::renderWidget(page, QColor(236, 236, 236)), QStringLiteral("chime_picker_page"));
}

TEST(ChimePickerPage, TheRandomSwitchGoesThroughTheCommand)
{
    SoundRig rig;
    ChimePickerPage page(rig.ctx);
    page.resize(640, 600);
    named<QCheckBox>(page, "chimeRandom")->click();
    EXPECT_THAT(rig.kinds(), ElementsAre(K::setChimeRandom));
    // The page sends the command, the rig sets the preference, and the header's name follows from
    // that.
    EXPECT_TRUE(rig.preferences.chimeRandom());
    EXPECT_EQ(named<QLabel>(page, "currentName")->text(), "Random");
    // With no single sound chosen, there is no row for the list to start at.
    EXPECT_FALSE(page.startAt());
    EXPECT_TRUE(named<QCheckBox>(page, "chimeRandom")->isChecked());
}

TEST(ChimePickerPage, TheHeaderStaysPutFromFourHundredEighty)
{
    SoundRig rig;
    ChimePickerPage page(rig.ctx);
    page.show();
    // 479 and 480 are the two sides of the limit. One pixel lower the header scrolls with the
    // rows; from 480 on it is moved out of the scroll area.
    page.resize(640, 479);
    testing::settle();
    EXPECT_FALSE(page.headerIsFixed());
    EXPECT_TRUE(page.scrollArea()->widget()->isAncestorOf(page.header()));
    page.resize(640, 480);
    testing::settle();
    EXPECT_TRUE(page.headerIsFixed());
    EXPECT_FALSE(page.scrollArea()->isAncestorOf(page.header()));
}

TEST(ChimePickerPage, ASoundThatCannotStartNeverShowsStop)
{
    SoundRig rig;
    // The files are still there, but the fake refuses to start them, so the command is sent and no
    // playback follows.
    rig.player.starts = false;
    ChimePickerPage page(rig.ctx);
    page.resize(640, 600);
    ChimeRow* row = rows(page).front();
    row->button()->click();
    EXPECT_FALSE(rig.chime.playing());
    // The button follows the chime's state and not the click, so it keeps offering to play.
    EXPECT_FALSE(row->showsStop());
    EXPECT_EQ(row->button()->accessibleName().toStdString(), "Play " + row->sound().name);
}

} // namespace
} // namespace quillet
