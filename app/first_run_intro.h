// The first-run intro: its window with the intro's pages over the screens,
// the start-up snowfall behind it, Esc, tries of the effects, and at the end
// the open-at-login choice and the hand-over to the break reminder.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "app/intro_controller.h"
#include "core/intro_step.h"
#include "core/screen_effect.h"
#include "core/task.h"
#include "intro/intro_window.h"

namespace quillet {

class AppModel;
class IntroState;
class IntroView;

class FirstRunIntro final : public IntroController {
public:
    FirstRunIntro(AppModel& model, bool opensOnEffects, std::optional<IntroReturn> returning,
        std::function<void()> onClose);
    ~FirstRunIntro() override;

    void start() override;
    void show() override;
    bool isAtPlayKeys() const override;
    void startKeysBeat(Duration at) override;

    IntroState& state() { return *state_; }
    IntroWindow* window() const { return window_; }
    IntroView* view() const { return view_; }
    std::optional<ScreenEffect> chosen() const { return chosen_; }
    bool hasTried() const { return hasTried_; }

    void next();
    void tryIt(ScreenEffect effect);
    void pick(ScreenEffect effect);
    void escape();
    void finish();
    void leave();

private:
    void playChosen(Duration headStart);
    void stageChanged();
    void place();
    void end(bool leaving);
    void tearDown();
    IntroActions makeActions();

    AppModel& model_;
    std::optional<IntroReturn> returning_;
    std::function<void()> onClose_;
    std::unique_ptr<IntroState> state_;
    QPointer<IntroWindow> window_;
    IntroView* view_ = nullptr;
    std::optional<ScreenEffect> chosen_ = ScreenEffect::snowfall;
    bool hasTried_ = false;
    bool ended_ = false;
    // When the intro's own show went up, to tell a show that could not play.
    std::optional<Duration> playedAt_;
    bool wasPlaying_ = false;
    QMetaObject::Connection stageWatch_;
    Task showTask_;
    Task leaveTask_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quillet
