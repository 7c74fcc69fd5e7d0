/*
 * Drives the welcome window, its view and its cards through clicks, resizes and state changes,
 * with fakes for the login item and the screen recording permission. A rig holds the state and
 * hands the view callbacks that read it live; what the view does in return ends up in the rig's
 * counters and lists. A change to the program's state reaches the view only once the changed
 * signal is sent, so tests set the state first and then call change(). Size checks first let the
 * event loop run, because layouts are settled there.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "core/welcome_layout.h"
#include "effects/screen_recording_access.h"
#include "intro/welcome_login_card.h"
#include "intro/welcome_screen_recording_card.h"
#include "intro/welcome_switch.h"
#include "intro/welcome_symbol.h"
#include "intro/welcome_tip_card.h"
#include "intro/welcome_view.h"
#include "intro/welcome_window.h"
#include "platform/fake/fake_login_item.h"
#include "platform/fake/fake_screen_capture_permission.h"
#include "platform/fake/log_capture.h"
#include "platform/launch_at_login.h"
#include "preferences/preferences.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using S = ScreenRecordingStatus;
using LoginState = LoginItem::Status;

// The program's state as the view sees it. Setting a field tells nobody; change() has to follow.
// Q_OBJECT in a .cpp file is why the .moc file is included at the end.
class Program : public QObject {
    Q_OBJECT
public:
    FocusPlan plan = FocusPlan::standard();
    FocusPhase phase = FocusPhase::idle;
    DisplayOptions options;
    void change() { emit changed(); }
signals:
    void changed();
};

// Everything a view needs, with records of what it did. The order of the members matters: they are
// destroyed from last to first, so access goes before the permission and preferences it was built
// on, and the settings go before their folder. Views and cards must not outlive the rig.
struct Rig {
    explicit Rig(S status = S::allowed)
    {
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
        // A refusal looks like a permission never asked for, except for this stored mark. It is
        // written before Preferences is made, so that it is there from the start.
        if (status == S::denied)
            settings->setValue(QStringLiteral("askedForScreenRecording"), true);
        preferences = std::make_unique<Preferences>(*settings);
        permission.allowed = status == S::allowed;
        access = std::make_unique<ScreenRecordingAccess>(*preferences, permission);
        // needsRestart is reached the way a user would reach it: the permission is off, and a
        // request has been made in this run.
        if (status == S::needsRestart)
            access->request();
    }

    // The callbacks capture the rig by address and read its fields on each call, so a test may
    // change the plan, phase or options after the view is built.
    WelcomeSources sources()
    {
        WelcomeSources s;
        s.plan = [this] { return program.plan; };
        s.phase = [this] { return program.phase; };
        s.displayOptions = [this] { return program.options; };
        s.dark = [this] { return dark; };
        s.perform = [this](const AppCommand& command) { performed.push_back(command.description()); };
        s.screenRecording = access.get();
        s.loginItem = &login;
        s.hasPrivacySettings = [] { return true; };
        s.openPrivacySettings = [this] {
            ++privacyOpened;
            return privacyOpens;
        };
        // The receiver is the connection's context object, so Qt drops the connection when the
        // receiver is destroyed and the callback can't reach a dead view.
        s.watch = [this](QObject* receiver, std::function<void()> changed) {
            QObject::connect(&program, &Program::changed, receiver, std::move(changed));
        };
        return s;
    }

    // Close requests are counted and each wanted height is added to heights, so heights.back() is
    // the latest one.
    std::unique_ptr<WelcomeView> view(double width = 880)
    {
        auto v = std::make_unique<WelcomeView>(
            sources(), [this] { ++closes; }, [this](double h) { heights.push_back(h); }, width);
        v->resize(int(width), 900);
        v->show();
        return v;
    }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Preferences> preferences;
    FakeScreenCapturePermission permission;
    std::unique_ptr<ScreenRecordingAccess> access;
    FakeLoginItem login;
    Program program;
    bool dark = false;
    bool privacyOpens = true;
    int privacyOpened = 0;
    std::vector<std::string> performed;
    int closes = 0;
    std::vector<double> heights;
};

TEST(WelcomeView, TheTipsFormAGridFrom820PixelsOn)
{
    Rig rig;
    auto view = rig.view(880);
    view->setLayoutWidth(820);
    EXPECT_TRUE(view->usesGrid());
    const double gridHeight = rig.heights.back();
    // The limit is inclusive and not rounded: 820 gives the grid, 819.5 a single column.
    view->setLayoutWidth(819.5);
    EXPECT_FALSE(view->usesGrid());
    // One column is taller, and the window hears of it.
    EXPECT_GT(rig.heights.back(), gridHeight);

    view->setLayoutWidth(900);
    view->resize(900, int(rig.heights.back()));
    // Lets the pending layout events run; before that the cards' positions would still be the old
    // ones.
    QTest::qWait(0);
    const auto& tips = view->tips();
    ASSERT_EQ(tips.size(), 3);
    EXPECT_EQ(tips[0]->y(), tips[1]->y());
    EXPECT_LT(tips[0]->x(), tips[1]->x());
    EXPECT_EQ(tips[2]->y(), view->loginCard()->y());
    EXPECT_EQ(tips[2]->height(), view->loginCard()->height()) << "both cards of a row share its height";
    EXPECT_EQ(view->screenRecordingCard()->x(), tips[0]->x());
    // QRect::right() is x + width - 1, hence the + 1. With tips from x = 20 to a right() of 859,
    // the card must be 840 wide, the span of both columns.
    EXPECT_EQ(view->screenRecordingCard()->width(), tips[1]->geometry().right() - tips[0]->x() + 1);
}

TEST(WelcomeView, TextsAndTips)
{
    Rig rig;
    auto view = rig.view();
    EXPECT_EQ(view->title()->text(), "Welcome to Quillet");
    EXPECT_EQ(view->tagline()->text(), "Focus timer with gorgeous effects");
    const auto& tips = view->tips();
    ASSERT_EQ(tips.size(), 3);
    EXPECT_EQ(tips[0]->text(), "Point at the notch to start, pause or skip.");
    EXPECT_EQ(tips[1]->text(), "The menu bar icon has every action, and Settings.");
    EXPECT_EQ(tips[2]->text(), "As a focus ends, a gentle effect plays. It waits while you type. Press Esc to clear it.");
    EXPECT_EQ(view->roundLine()->text(), "Each round: 25 min of focus, then a 5 min break.");
    // Looked at as shown: laid out by the event loop.
    view->show();
    QTest::qWait(0);
    // The picture is written for a person to look at; no expectation depends on it.
    testing::saveRender(testing::renderWidget(*view, Qt::white), "welcome-view");
}

TEST(WelcomeView, TheMainButtonFollowsThePhase)
{
    struct Case {
        FocusPhase phase;
        const char* label;
        std::vector<std::string> performed;
    };
    // Only an idle program is told to start. In the other phases the button just closes, so
    // performed stays empty while closes is 1 in every case.
    const std::vector<Case> cases {
        {FocusPhase::idle, "Start Focusing", {"start"}},
        {FocusPhase::focus, "Close", {}},
        {FocusPhase::shortBreak, "Close", {}},
        {FocusPhase::longBreak, "Close", {}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.program.phase = c.phase;
        auto view = rig.view();
        EXPECT_EQ(view->mainButton()->text(), c.label);
        view->mainButton()->click();
        EXPECT_EQ(rig.performed, c.performed);
        EXPECT_EQ(rig.closes, 1);
    }
    // A focus started elsewhere turns the start into a close at once; Return presses it.
    Rig rig;
    auto view = rig.view();
    rig.program.phase = FocusPhase::focus;
    rig.program.change();
    EXPECT_EQ(view->mainButton()->text(), "Close");
    // The key goes to the view, not to the button, so this also checks that Return reaches the
    // main button without a click or focus on it.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_TRUE(rig.performed.empty());
    EXPECT_EQ(rig.closes, 1);
}

TEST(WelcomeView, TheRoundLineFollowsThePlanOfTheMode)
{
    Rig rig;
    rig.program.plan = FocusPlan(50, 10, 20, 4, false);
    // The line uses the first two numbers of the plan, focus and short break; the 20 and the 4 do
    // not show up in it.
    auto view = rig.view();
    EXPECT_EQ(view->roundLine()->text(), "Each round: 50 min of focus, then a 10 min break.");
    // The break reminder's plan, as the mode switches.
    rig.program.plan = FocusPlan(45, 3, 15, 4, true);
    rig.program.change();
    EXPECT_EQ(view->roundLine()->text(), "Each round: 45 min of focus, then a 3 min break.");
}

TEST(WelcomeView, IncreaseContrastLeavesOutTheGlow)
{
    for (const bool dark : {false, true}) {
        Rig rig;
        rig.dark = dark;
        auto view = rig.view();
        const QColor window = view->palette().color(QPalette::Window);
        // Average distance of the strip from the plain window colour, summed over red, green and
        // blue. A strip that is off by 5 in each channel gives 15, and an untouched one gives 0.
        // It grabs the view anew on each call, so it can be used before and after the change.
        const auto topTint = [&] {
            const QImage image = view->grab().toImage();
            // A strip at the very top, left of the picture.
            double off = 0;
            for (int x = 2; x < 30; ++x)
                for (int y = 2; y < 10; ++y) {
                    const QColor c = image.pixelColor(x, y);
                    off += std::abs(c.red() - window.red()) + std::abs(c.green() - window.green())
                        + std::abs(c.blue() - window.blue());
                }
            // The number of pixels visited: x from 2 to 29 and y from 2 to 9. Keep it in step with
            // the loops.
            return off / (28 * 8);
        };
        // Checked first, so that the plain look below is known to come from the option and not
        // from a glow that never showed.
        EXPECT_GT(topTint(), 10) << "the glow shows, dark " << dark;
        rig.program.options.increaseContrast = true;
        rig.program.change();
        EXPECT_TRUE(view->isPlain());
        EXPECT_LT(topTint(), 1) << "plain, dark " << dark;
    }
}

TEST(WelcomeWindow, OnlyTheWidthCanChangeAndTheHeightFitsTheContent)
{
    Rig rig;
    WelcomeWindow window(rig.sources());
    window.present();
    QTest::qWait(0);
    // Equal limits are what fix the height; the width stays free.
    EXPECT_EQ(window.minimumHeight(), window.maximumHeight());
    EXPECT_LE(window.width(), window.screen()->availableGeometry().width() - 40) << "kept on a small screen";
    window.resize(900, 100);
    QTest::qWait(0);
    // The asked height of 100 is not expected to hold: 900 is wide enough for the grid, and the
    // height comes from the content. It is kept to compare with the single column.
    const int gridHeight = window.height();
    EXPECT_TRUE(window.view()->usesGrid());
    // Below 820 the view falls back to one column. The 2000 is far more than needed, so the checks
    // below show that the window is held to the view's size hint rather than to what was asked.
    window.resize(600, 2000);
    QTest::qWait(0);
    EXPECT_EQ(window.width(), 600);
    EXPECT_FALSE(window.view()->usesGrid());
    EXPECT_EQ(window.minimumHeight(), window.maximumHeight());
    EXPECT_GT(window.height(), gridHeight);
    EXPECT_EQ(window.height(), window.view()->sizeHint().height());
    // The rig is idle, so one click both starts the focus and closes the window.
    window.view()->mainButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(rig.performed, std::vector<std::string> {"start"});
}

// One row of the login table. A failure that is not empty makes the test click the switch with the
// fake set to fail; the last three fields are what the card must then show.
struct LoginCase {
    const char* name;
    LoginState state;
    QString failure;
    bool switchOn;
    bool note;
    QString error;
};

TEST(WelcomeLoginCard, ShowsTheStateTheNoteAndTheError)
{
    const QString failure = "the autostart folder could not be written: permission denied";
    const std::vector<LoginCase> cases {
        {"off", LoginState::off, {}, false, false, {}},
        {"on", LoginState::on, {}, true, false, {}},
        {"waiting for approval", LoginState::needsApproval, {}, true, true, {}},
        {"a failed change with approval", LoginState::needsApproval, failure, true, true, failure},
    };
    for (const LoginCase& c : cases) {
        // Set up before the card, so that it is already listening when the failed change is
        // logged.
        LogCapture log;
        FakeLoginItem item;
        item.current = {c.state, {}};
        int opened = 0;
        // The comma operator counts the call and then returns true, the answer that opening
        // worked.
        WelcomeLoginCard card(item, [&opened] { return ++opened, true; });
        card.resize(400, 200);
        card.show();
        if (!c.failure.isEmpty()) {
            item.failure = c.failure;
            // The switch was on, as approval is pending, so this click tries to turn it off. The
            // change fails and the switch must still be on afterwards.
            card.loginSwitch()->click();
        }
        EXPECT_EQ(card.loginSwitch()->isChecked(), c.switchOn) << c.name;
        EXPECT_EQ(card.loginSwitch()->accessibleName(), "Open Quillet at login");
        // A null QString equals an empty one, so cases without a note match whichever of the two
        // the card returns.
        EXPECT_EQ(card.approvalNote(), c.note ? "Waiting for your approval in the system's settings." : QString()) << c.name;
        EXPECT_EQ(card.errorLine(), c.error) << c.name;
        if (c.note) {
            EXPECT_TRUE(card.openLoginItemsButton()->isVisible());
            card.openLoginItemsButton()->click();
            EXPECT_EQ(opened, 1);
        }
        if (!c.error.isEmpty()) {
            EXPECT_EQ(log.messages("app"), std::vector<QString> {"Launch at login failed: " + failure});
            // The error line comes last.
            EXPECT_GT(card.errorLabel()->y(), card.approvalBox()->geometry().bottom());
        }
    }
}

TEST(WelcomeLoginCard, TheSwitchTurnsTheItemOnAndOffAndRereadsOnReturn)
{
    FakeLoginItem item;
    WelcomeLoginCard card(item, {});
    card.show();
    card.loginSwitch()->click();
    EXPECT_EQ(item.registers, 1);
    EXPECT_EQ(item.current.status, LoginState::on);
    EXPECT_TRUE(card.loginSwitch()->isChecked());
    card.loginSwitch()->click();
    EXPECT_EQ(item.unregisters, 1);
    EXPECT_FALSE(card.loginSwitch()->isChecked());

    // Changed outside the program, read again when the program is active again.
    item.current = {LoginState::on, {}};
    // Compared with a count taken just before, since the card has already read the item by now.
    const int reads = item.reads;
    // The signal is sent by hand, so the test does not depend on the desktop really activating the
    // program.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_GT(item.reads, reads);
    EXPECT_TRUE(card.loginSwitch()->isChecked());

    // A failure leaves the switch where the system says it is.
    item.failure = "no space left";
    // The item is on, so this is a failed attempt to turn it off: the switch stays on and the
    // reason is shown. The next click, with the failure cleared, succeeds and must also remove the
    // old error.
    card.loginSwitch()->click();
    EXPECT_TRUE(card.loginSwitch()->isChecked());
    EXPECT_EQ(card.errorLine(), "no space left");
    item.failure.clear();
    card.loginSwitch()->click();
    EXPECT_EQ(card.errorLine(), QString());
    EXPECT_FALSE(card.loginSwitch()->isChecked());
}

// One row per permission status. check is the mark for an allowed permission and continues the
// Continue button; lines and buttons are compared in order, so their sequence is part of the test.
struct RecordingCase {
    S status;
    const char* title;
    bool check;
    bool continues;
    QStringList lines;
    QStringList buttons;
};

QStringList labels(const QList<QPushButton*>& buttons)
{
    QStringList out;
    for (QPushButton* b : buttons)
        out.push_back(b->text());
    return out;
}

TEST(WelcomeScreenRecordingCard, EachStateItsTitleLinesAndButtons)
{
    const QString quality = "Turn it on to see your effects at their highest quality. Completely safe, and only used "
                            "for screen effects.";
    // Restart is offered only in needsRestart, where it comes first. In notAsked the list of
    // buttons is empty, because Continue is looked up separately through continueButton().
    const std::vector<RecordingCase> cases {
        {S::allowed, "Screen Recording is on", true, false, {"Your effects now play at their highest quality."}, {}},
        {S::notAsked, "Allow Screen Recording", false, true,
            {"See your effects at their highest quality. Completely safe, and only used for screen effects."}, {}},
        {S::denied, "Allow Screen Recording", false, false,
            {quality, "Turn on Quillet in the system's privacy settings, then restart Quillet."},
            {"Open the system's settings"}},
        {S::needsRestart, "Allow Screen Recording", false, false,
            {"Once Quillet is turned on in the system's privacy settings, restart it to finish."},
            {"Restart Quillet", "Open the system's settings"}},
    };
    for (const RecordingCase& c : cases) {
        Rig rig(c.status);
        auto view = rig.view();
        WelcomeScreenRecordingCard* card = view->screenRecordingCard();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->title(), c.title) << toString(c.status);
        // isVisibleTo() asks whether the mark would show along with its card, whatever the state
        // of the windows around it.
        EXPECT_EQ(card->check()->isVisibleTo(card), c.check) << toString(c.status);
        EXPECT_EQ(card->check()->accessibleName(), "Allowed");
        EXPECT_EQ(card->continueButton()->isVisibleTo(card), c.continues) << toString(c.status);
        EXPECT_EQ(card->continueButton()->accessibleName(), "Continue to Screen Recording");
        EXPECT_EQ(card->lines(), c.lines) << toString(c.status);
        EXPECT_EQ(labels(card->buttons()), c.buttons) << toString(c.status);
    }
}

TEST(WelcomeScreenRecordingCard, ContinueAndOpenSettingsAskForARestartAtOnce)
{
    {
        Rig rig(S::notAsked);
        auto view = rig.view();
        WelcomeScreenRecordingCard* card = view->screenRecordingCard();
        card->continueButton()->click();
        EXPECT_EQ(rig.permission.requests, 1);
        // The fake still refuses here: having asked is enough to move the status on to
        // needsRestart.
        EXPECT_EQ(rig.access->status(), S::needsRestart);
        EXPECT_EQ(labels(card->buttons()), (QStringList {"Restart Quillet", "Open the system's settings"}));
        card->restartButton()->click();
        EXPECT_EQ(rig.performed, std::vector<std::string> {"relaunch"});
    }
    {
        Rig rig(S::denied);
        auto view = rig.view();
        WelcomeScreenRecordingCard* card = view->screenRecordingCard();
        card->openSettingsButton()->click();
        EXPECT_EQ(rig.privacyOpened, 1);
        EXPECT_EQ(rig.access->status(), S::needsRestart);
        // Down from the two lines of the denied state to the single one of needsRestart, which
        // shows that the card redrew itself after the click.
        EXPECT_EQ(card->lines().size(), 1);
    }
    {
        // Nothing opened: nothing can have been allowed, no restart is promised.
        Rig rig(S::denied);
        rig.privacyOpens = false;
        auto view = rig.view();
        WelcomeScreenRecordingCard* card = view->screenRecordingCard();
        card->openSettingsButton()->click();
        // The opener returned false, so the status must stay where it was and the run must not be
        // marked as sent to allow.
        EXPECT_EQ(rig.access->status(), S::denied);
        EXPECT_FALSE(rig.access->sentToAllowThisRun());
    }
}

TEST(WelcomeScreenRecordingCard, ComingBackFromTheSettingsRereadsThePermission)
{
    Rig rig(S::notAsked);
    auto view = rig.view();
    WelcomeScreenRecordingCard* card = view->screenRecordingCard();
    // Sets the mark directly on the access object, without a click on the card; the activation
    // signal that follows is the card's cue to read again.
    rig.access->setSentToAllowThisRun();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(card->title(), "Allow Screen Recording");
    // The title is the same in notAsked and needsRestart, so it is the buttons that prove the
    // reread: none before, two after.
    EXPECT_EQ(labels(card->buttons()).size(), 2);
}

TEST(WelcomeScreenRecordingCard, ANarrowCardStacksItsButtons)
{
    Rig rig(S::needsRestart);
    // Built without a view, so the test alone sets the card's width.
    WelcomeScreenRecordingCard card(*rig.access, {{}, [] { return true; }, [] { return true; }});
    card.resize(700, 200);
    card.show();
    QTest::qWait(0);
    EXPECT_FALSE(card.buttonsStacked());
    EXPECT_EQ(card.restartButton()->y(), card.openSettingsButton()->y());
    // At 700 the two buttons fit side by side; at 200 they do not, and Restart must end up on top.
    card.resize(200, 300);
    QTest::qWait(0);
    EXPECT_TRUE(card.buttonsStacked());
    EXPECT_LT(card.restartButton()->y(), card.openSettingsButton()->y());
}

TEST(WelcomeScreenRecordingCard, OnX11CaptureIsAlwaysAllowed)
{
    // The real permission on X11 always answers yes.
    Rig rig(S::allowed);
    auto view = rig.view();
    EXPECT_EQ(view->screenRecordingCard()->title(), "Screen Recording is on");
    // With the permission allowed nothing is left to do, so the card offers no buttons.
    EXPECT_TRUE(view->screenRecordingCard()->buttons().isEmpty());
}

} // namespace
} // namespace quillet

#include "welcome_window_test.moc"
