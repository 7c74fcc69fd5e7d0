/*
 * Drives the Screen Recording prompt through its real widgets and checks what it shows and does in
 * each permission status. A Rig builds settings, preferences, access and prompt on one another,
 * with a fake permission below and recording callbacks above, so no test relaunches anything or
 * opens a settings page. Tests show the prompt, click buttons by label or send key and window
 * events straight to it, then compare its texts, the access status and the recorded actions.
 * Showing the prompt, activating its window and opening the settings all lead to a new read of the
 * permission, which can change the content on the spot.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "preferences/preferences.h"
#include "effects/screen_recording_prompt.h"
#include "platform/fake/fake_screen_capture_permission.h"
#include "platform/fake/log_capture.h"
#include "tests/support/renders.h"

namespace quillet {
namespace {

using S = ScreenRecordingStatus;
using E = ScreenEffect;

// The prompt over an access object brought to `status` the way the program
// gets there.
struct Rig {
    // Builds the chain from the bottom up, since each object takes a reference to the one before.
    // The stored flag and the fake's answer must be in place before the access object is made,
    // because its launch status comes from them.
    explicit Rig(S status)
    {
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Quillet.conf")), QSettings::IniFormat);
        // Denied differs from notAsked only by this stored flag. The permission itself is off in
        // both.
        if (status == S::denied)
            settings->setValue(QStringLiteral("askedForScreenRecording"), true);
        preferences = std::make_unique<Preferences>(*settings);
        permission.allowed = status == S::allowed;
        access = std::make_unique<ScreenRecordingAccess>(*preferences, permission);
        // No launch state gives needsRestart, so it is reached by asking during the run. Such a
        // rig therefore starts with one request already counted and the asked flag already stored.
        if (status == S::needsRestart)
            access->request();
        ScreenRecordingPrompt::Actions actions;
        // Commands are recorded by their description instead of being carried out, so a click on
        // the restart button leaves "relaunch" in the list and the test goes on.
        actions.perform = [this](const AppCommand& command) { performed.push_back(command.description()); };
        // The result tells the prompt whether a settings page could be opened. It is read at the
        // time of the click, so a test may change settingsPage after the rig is built.
        actions.openPrivacySettings = [this] {
            ++opens;
            return settingsPage;
        };
        prompt = std::make_unique<ScreenRecordingPrompt>(*access, std::move(actions));
    }
    // The prompt has to go first. Its callbacks write to performed, which is declared after it and
    // would otherwise be destroyed before it.
    ~Rig() { prompt.reset(); }

    // Finds the button by its exact label. The assertion returns from this helper only, so after a
    // missing button the test is marked as failed but its remaining lines still run.
    void click(const char* label)
    {
        QPushButton* button = prompt->button(QString::fromUtf8(label));
        ASSERT_NE(button, nullptr) << label;
        button->click();
        // Lets work that the click queued, such as a deferred update, finish before the caller
        // looks at the result.
        QApplication::processEvents();
    }
    std::vector<std::string> buttons() const
    {
        std::vector<std::string> out;
        for (auto* b : prompt->buttons())
            out.push_back(b->text().toStdString());
        return out;
    }
    // Matches one whole text of the prompt, not a part of it, so a changed word or full stop in
    // the wording makes this false.
    bool shows(const char* text) const { return prompt->texts().contains(QString::fromUtf8(text)); }
    void pressEscape()
    {
        // Sent straight to the window, so the test does not depend on a window manager giving it
        // the keyboard focus.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(prompt->window(), &escape);
    }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<Preferences> preferences;
    FakeScreenCapturePermission permission {false};
    std::unique_ptr<ScreenRecordingAccess> access;
    std::unique_ptr<ScreenRecordingPrompt> prompt;
    std::vector<std::string> performed;
    int opens = 0;
    bool settingsPage = true;
};

TEST(ScreenRecordingPrompt, EachStateHasItsTitleTextsAndButtons)
{
    // The expected content for one status. The texts are only looked for among those shown, while
    // the buttons must match completely and in order, the first one being the default.
    struct Case {
        S status;
        const char* title;
        std::vector<const char*> texts;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {S::allowed, "Screen Recording is on",
            {"Real ripple, Rain on glass and Cloudy fog now play at their highest quality."}, {"Done"}},
        {S::notAsked, "Allow Screen Recording",
            {"Allow Screen Recording in the system's permissions to enable the best quality effects.", "Why",
                "Privacy and security", "It's completely safe to allow.", "**Only a picture.** No video, no sound.",
                "**Stays on your computer.** Nothing is saved, shared or sent.",
                "**Never collected.** We don't gather or look through any of it.",
                "You can turn it off anytime in the system's settings. Quillet keeps working, with simpler effects.",
                "The system will ask you next."},
            {"Continue"}},
        {S::denied, "Allow Screen Recording",
            {"Turn on Quillet in the system's privacy settings, then restart Quillet. Until then, a simpler version "
             "plays."},
            {"Open the system's settings"}},
        {S::needsRestart, "Restart to finish",
            {"Once Quillet is turned on in the system's privacy settings, restart it to finish.",
                "Your timer keeps going through the restart.", "Until then, a simpler version plays instead."},
            {"Restart Quillet", "Open the system's settings"}},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(toString(c.status).data());
        SCOPED_TRACE(name.toStdString());
        Rig rig(c.status);
        // Stops here if the rig did not reach the wanted status, since the checks below would then
        // compare the wrong content.
        ASSERT_EQ(rig.access->status(), c.status);
        // Made after the rig, so the lines logged at launch or by the rig's own request stay out
        // and the explainer's line must be the only one.
        LogCapture log;
        rig.prompt->show(std::nullopt, false, true);
        EXPECT_TRUE(rig.prompt->isVisible());
        EXPECT_EQ(rig.prompt->window()->windowTitle(), QStringLiteral("Screen Recording"));
        EXPECT_EQ(rig.prompt->title(), QString::fromUtf8(c.title));
        for (const char* text : c.texts)
            EXPECT_TRUE(rig.shows(text)) << text;
        EXPECT_EQ(rig.buttons(), c.buttons);
        EXPECT_TRUE(rig.prompt->buttons().front()->isDefault());
        EXPECT_EQ(rig.prompt->window()->width(), ScreenRecordingPrompt::kWidth);
        EXPECT_EQ(log.messages(QStringLiteral("effects")),
            std::vector<QString> {QStringLiteral("Screen Recording explainer shown (%1)").arg(name)});
        // Nothing shown to the user names the other system.
        for (const QString& text : rig.prompt->texts()) {
            EXPECT_FALSE(text.contains(QStringLiteral("macOS"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("System Settings"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Mac."))) << text.toStdString();
        }
        testing::saveRender(rig.prompt->window()->grab().toImage(), QStringLiteral("prompt_") + name);
    }
}

TEST(ScreenRecordingPrompt, TheReasonNamesAllThreeEffectsOrTheOneAskedFor)
{
    Rig rig(S::denied);
    rig.prompt->show(std::nullopt, false, true);
    EXPECT_TRUE(rig.shows("Rain on glass, Cloudy fog and Real ripple look like they are happening on your real screen. "
                          "To do that, Quillet takes one picture of your screen when an effect starts."));
    const int shortHeight = rig.prompt->window()->height();
    // The same window is shown again with an effect named, so the reason has to change from the
    // plural wording for three effects to the singular one for Cloudy fog.
    rig.prompt->show(E::cloudyFog, true, true);
    EXPECT_TRUE(rig.shows("Cloudy fog looks like it is happening on your real screen. To do that, Quillet takes one "
                          "picture of your screen when the effect starts."));
    EXPECT_GT(shortHeight, 0);
    testing::saveRender(rig.prompt->window()->grab().toImage(), QStringLiteral("prompt_denied_cloudyFog"));
}

TEST(ScreenRecordingPrompt, TheSimplerVersionIsOfferedOnlyForAPhotoEffectTriedWithoutPermission)
{
    // The offer needs three things together: a status of denied or needsRestart, an effect that
    // uses the picture, and a show that came from trying the effect. The first three cases meet
    // them all. The other five each miss one, for example fireflies, which is tried while denied
    // but is not such an effect.
    struct Case {
        S status;
        std::optional<E> effect;
        bool fromTryIt;
        bool offered;
    };
    const Case cases[] = {
        {S::denied, E::cloudyFog, true, true},
        {S::denied, E::realRipple, true, true},
        {S::needsRestart, E::rainOnGlass, true, true},
        {S::denied, E::cloudyFog, false, false},
        {S::notAsked, E::cloudyFog, true, false},
        {S::allowed, E::cloudyFog, true, false},
        {S::denied, E::fireflies, true, false},
        {S::denied, std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(toString(c.status)) + " " + (c.effect ? std::string(toString(*c.effect)) : "none")
            + (c.fromTryIt ? " try" : ""));
        Rig rig(c.status);
        rig.prompt->show(c.effect, c.fromTryIt, true);
        // A button that is not offered must be absent, not merely disabled, so the lookup has to
        // return null.
        EXPECT_EQ(rig.prompt->button(QStringLiteral("Try without permission")) != nullptr, c.offered);
    }
}

TEST(ScreenRecordingPrompt, OkInTheSimplerNoteClosesAndPlaysTheSimplerEffect)
{
    Rig rig(S::denied);
    rig.prompt->show(E::cloudyFog, true, true);
    rig.click("Try without permission");
    QMessageBox* note = rig.prompt->simplerNote();
    // The note exists only after the click above. Without this check a missing note would crash
    // the lines that follow.
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("This is a simpler version, not the real effect."));
    ASSERT_EQ(note->buttons().size(), 1);
    EXPECT_EQ(note->buttons().front()->text(), QStringLiteral("OK"));
    // Opening the note must not start anything yet. The preview command may appear only once OK is
    // clicked.
    EXPECT_TRUE(rig.performed.empty());
    testing::saveRender(note->grab().toImage(), QStringLiteral("prompt_simpler_note"));
    note->buttons().front()->click();
    QApplication::processEvents();
    // OK ends both windows: the prompt closes along with the note, and exactly one command is left
    // behind, carrying the effect the prompt was shown for.
    EXPECT_FALSE(rig.prompt->isVisible());
    EXPECT_EQ(rig.performed, std::vector<std::string> {"previewSimplerScreenEffect(cloudyFog)"});
}

TEST(ScreenRecordingPrompt, BeforeTheSystemIsAskedOnlyContinueLeaves)
{
    Rig rig(S::notAsked);
    rig.prompt->show(std::nullopt, false, true);
    // While the system has not been asked, each way out is shut: no close button in the window
    // flags, no Escape and no successful close().
    EXPECT_FALSE(rig.prompt->mayClose());
    EXPECT_FALSE(rig.prompt->window()->windowFlags() & Qt::WindowCloseButtonHint);
    rig.pressEscape();
    EXPECT_TRUE(rig.prompt->isVisible());
    // QWidget::close() returns false when the window refuses the close event, so this covers
    // closing by code or by the window manager as well.
    EXPECT_FALSE(rig.prompt->window()->close());
    EXPECT_TRUE(rig.prompt->isVisible());

    // Asked: the status needs a restart for the rest of the run, answered or not.
    rig.click("Continue");
    EXPECT_EQ(rig.permission.requests, 1);
    EXPECT_TRUE(rig.preferences->askedForScreenRecording());
    EXPECT_EQ(rig.access->status(), S::needsRestart);
    EXPECT_EQ(rig.prompt->title(), QStringLiteral("Restart to finish"));
    // The window flags have to follow the status. Once the ask is made, the same open window gains
    // its close button and Escape works again.
    EXPECT_TRUE(rig.prompt->window()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(rig.prompt->isVisible());
    rig.pressEscape();
    EXPECT_FALSE(rig.prompt->isVisible());
    // Escape has just hidden the window, so it is shown once more to try the other way out, a
    // plain close.
    rig.prompt->show(std::nullopt, false, true);
    EXPECT_TRUE(rig.prompt->window()->close());
    EXPECT_FALSE(rig.prompt->isVisible());
}

TEST(ScreenRecordingPrompt, ButtonsDoTheirStep)
{
    {
        Rig rig(S::allowed);
        rig.prompt->show(std::nullopt, false, true);
        rig.click("Done");
        EXPECT_FALSE(rig.prompt->isVisible());
    }
    {
        Rig rig(S::needsRestart);
        rig.prompt->show(std::nullopt, false, true);
        rig.click("Restart Quillet");
        EXPECT_EQ(rig.performed, std::vector<std::string> {"relaunch"});
    }
    {
        Rig rig(S::denied);
        rig.prompt->show(std::nullopt, false, true);
        // Taken after show, which reads the permission itself. Only a read caused by the click can
        // then raise the count.
        const int reads = rig.permission.reads;
        rig.click("Open the system's settings");
        EXPECT_EQ(rig.opens, 1);
        EXPECT_GT(rig.permission.reads, reads); // read again afterwards
        EXPECT_FALSE(rig.shows("This desktop has no Screen Recording setting to open."));
        // Sent to allow it: whatever the settings say, it takes a restart now.
        EXPECT_TRUE(rig.access->sentToAllowThisRun());
        // The fake still says not allowed. Being sent to the settings is enough to move denied to
        // needsRestart, because a permission given there takes effect only after a relaunch.
        EXPECT_EQ(rig.access->status(), S::needsRestart);
    }
    {
        // A desktop without such settings: the window says so.
        Rig rig(S::denied);
        rig.settingsPage = false;
        rig.prompt->show(std::nullopt, false, true);
        rig.click("Open the system's settings");
        EXPECT_EQ(rig.opens, 1);
        // Now waiting for a restart, with the note that nothing could be opened.
        EXPECT_EQ(rig.access->status(), S::needsRestart);
        // The click changes the status and so the whole content. The note has to survive that
        // change and appear among the needsRestart texts.
        EXPECT_TRUE(rig.shows("This desktop has no Screen Recording setting to open."));
        testing::saveRender(rig.prompt->window()->grab().toImage(), QStringLiteral("prompt_denied_no_settings"));
    }
}

TEST(ScreenRecordingPrompt, ReturnAnswersTheFirstButtonWhereverTheFocusIs)
{
    {
        Rig rig(S::notAsked);
        rig.prompt->show(std::nullopt, false, true);
        QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The event goes to the window and not to a button, so the window itself has to pass
        // Return on to its first button.
        QApplication::sendEvent(rig.prompt->window(), &ret);
        QApplication::processEvents();
        EXPECT_EQ(rig.permission.requests, 1);
        EXPECT_EQ(rig.access->status(), S::needsRestart);
    }
    {
        // The focus on the second button: Return still restarts.
        Rig rig(S::needsRestart);
        rig.prompt->show(std::nullopt, false, true);
        QPushButton* second = rig.prompt->button(QStringLiteral("Open the system's settings"));
        ASSERT_NE(second, nullptr);
        // The keypad's Enter is a different key code from Return and must do the same.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
        QApplication::sendEvent(second, &enter);
        QApplication::processEvents();
        EXPECT_EQ(rig.performed, std::vector<std::string> {"relaunch"});
        // The focused button must not act as well. Zero opens shows that the key went to the first
        // button alone.
        EXPECT_EQ(rig.opens, 0);
    }
}

TEST(ScreenRecordingPrompt, ShowingAgainKeepsTheTopLeftCornerAndFitsTheNewContent)
{
    Rig rig(S::denied);
    rig.prompt->show(E::cloudyFog, true, true);
    rig.prompt->window()->move(40, 30);
    // Read back after the move instead of assuming 40, 30, since the platform may place the window
    // elsewhere.
    const QPoint corner = rig.prompt->window()->pos();
    rig.permission.allowed = true; // allowed in the settings meanwhile
    // Showing again reads the permission. It was off at launch and is on now, so the status goes
    // from denied to needsRestart and the window gets different, differently sized content.
    rig.prompt->show(std::nullopt, false, true);
    EXPECT_EQ(rig.access->status(), S::needsRestart);
    EXPECT_EQ(rig.prompt->window()->pos(), corner);
    EXPECT_EQ(rig.prompt->title(), QStringLiteral("Restart to finish"));
    const QLayout* layout = rig.prompt->window()->layout();
    // Wrapped texts make a layout's height depend on its width, so the height is worked out at the
    // fixed width where the layout supports that. Otherwise the plain size hint applies. A height
    // left over from the earlier content would differ from it.
    EXPECT_EQ(rig.prompt->window()->height(),
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(ScreenRecordingPrompt::kWidth)
                                    : layout->totalSizeHint().height());
}

TEST(ScreenRecordingPrompt, BecomingActiveReadsThePermissionAgain)
{
    Rig rig(S::denied);
    rig.prompt->show(std::nullopt, false, true);
    rig.permission.allowed = true;
    // Stands for the user coming back from the system's settings. The event is made by hand, so no
    // real change of the active window is needed, and the open prompt must update without another
    // show.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(rig.prompt->window(), &activate);
    EXPECT_EQ(rig.access->status(), S::needsRestart);
    EXPECT_EQ(rig.prompt->title(), QStringLiteral("Restart to finish"));
}

} // namespace
} // namespace quillet
