// A developer's window onto the intro's view, before the program opens it:
//   intro_preview [--dark] [--reduce-motion] [--contrast] [--step N] [--no-shortcut]
// Return turns the page, Esc re-times the Esc loop, Ctrl+W asks to leave.
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

#include <cstdio>

#include "core/intro_step.h"
#include "intro/intro_state.h"
#include "intro/intro_view.h"
#include "platform/linux/system_focus_clock.h"
#include "platform/main_schedule.h"

// The options fill one environment, a step that can't be converted ends the run with code 2, and
// otherwise the event loop's exit code is returned. The callbacks capture these locals by
// reference, which holds because exec() returns before any of them is destroyed.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    quillet::IntroEnvironment environment;
    environment.clock = std::make_shared<quillet::SystemFocusClock>();
    environment.schedule = quillet::mainThreadSchedule();
    environment.dark = args.contains(QStringLiteral("--dark"));
    environment.options.reduceMotion = args.contains(QStringLiteral("--reduce-motion"));
    environment.options.increaseContrast = args.contains(QStringLiteral("--contrast"));
    if (args.contains(QStringLiteral("--no-shortcut")))
        environment.shortcut.reset();
    int raw = 0;
    // Without --step, or with it as the last argument, raw stays 0.
    if (const auto at = args.indexOf(QStringLiteral("--step")); at >= 0 && at + 1 < args.size())
        raw = args[at + 1].toInt();
    const auto step = quillet::introStepFromRaw(raw);
    if (!step) {
        std::fprintf(stderr, "intro_preview: --step takes 0 to 4\n");
        return 2;
    }
    quillet::IntroState state(*step, true);
    quillet::IntroActions actions;
    // hasShortcut() is asked again at each turn, since it bears on which step follows; when there
    // is no next step the state is left as it is.
    actions.next = [&] {
        if (const auto next = quillet::nextIntroStep(state.step(), environment.hasShortcut()))
            state.setStep(*next);
    };
    actions.leave = [&] { app.quit(); };
    quillet::IntroView view(state, actions, environment);
    view.setOnEscape([&] { state.startEscBeat(environment.now()); });
    view.setWindowTitle(QStringLiteral("Quillet"));
    // The view is the shortcut's parent and deletes it. Ctrl+W only marks the state as asking;
    // quitting is left to actions.leave.
    auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), &view);
    QObject::connect(close, &QShortcut::activated, &view, [&] { state.setAskingToLeave(true); });
    view.resize(600, 356);
    view.show();
    return app.exec();
}
