// The first-run intro: its window with the intro's pages over the screens,
// the blurred screens and the start-up snowfall behind it, the snow sound,
// the hint under the island, Esc, tries of the effects, and at the end the
// open-at-login choice and the hand-over to the break reminder.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "app/intro_controller.h"
#include "core/intro_step.h"
#include "core/screen_effect.h"
#include "core/task.h"
#include "intro/intro_window.h"
#include "platform/screen_grabber.h"
#include "platform/sound_player.h"
#include "platform/window_stacking.h"

namespace quillet {

class AppModel;
class IntroBlur;
class IntroSnowSound;
class IntroState;
class IntroView;

class FirstRunIntro final : public QObject, public IntroController {
public:
    // The desktop seams of the intro; each one left empty does without.
    struct Services {
        // The snow sound's file; none: a silent intro.
        std::shared_ptr<SoundPlayer> sound;
        // The photos behind the blur; none: no blur.
        std::shared_ptr<ScreenGrabber> grabber;
        // Our unmanaged windows in their order; none: as they were mapped.
        std::shared_ptr<WindowStacking> stacking;
        // Clear window pixels show what lies below; true when empty.
        std::function<bool()> hasCompositor;
    };

    static constexpr Duration kShowDelay = Duration::seconds(4);
    static constexpr Duration kFadeStep = Duration::milliseconds(33);
    static constexpr double kStageFadeSeconds = 4;
    static constexpr int kWindowFadeMs = 2000;
    static constexpr int kFrameMs = 800;
    static constexpr int kHintFadeMs = 1200;
    static constexpr Duration kPageFadeOut = Duration::milliseconds(800);
    static constexpr Duration kAfterGrow = Duration::milliseconds(100);
    // How often a lowered intro looks whether the other program's window went.
    static constexpr Duration kFocusPoll = Duration::seconds(1);

    FirstRunIntro(AppModel& model, bool opensOnEffects, std::optional<IntroReturn> returning,
        std::function<void()> onClose, Services services = {});
    ~FirstRunIntro() override;

    void start() override;
    void show() override;
    bool isAtPlayKeys() const override;
    void startKeysBeat(Duration at) override;

    IntroState& state() { return *state_; }
    IntroWindow* window() const { return window_; }
    IntroWindow* hint() const { return hint_; }
    IntroView* view() const { return view_; }
    IntroBlur& blur() { return *blur_; }
    IntroSnowSound& snowSound() { return *snowSound_; }
    std::optional<ScreenEffect> chosen() const { return chosen_; }
    bool hasTried() const { return hasTried_; }
    bool isTurning() const { return isTurning_; }
    // Stepped aside (level 0) for another window.
    bool isLowered() const { return lowered_; }

    void next();
    void tryIt(ScreenEffect effect);
    void pick(ScreenEffect effect);
    void escape();
    void finish();
    void leave();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void playChosen(Duration headStart);
    void fadeStageIn();
    void stageChanged();
    void updateSnow();
    void updateBlurAside();
    // The look changed: light or dark, the display options.
    void restyle();
    void place(bool animated, std::function<void()> done = {});
    void placeHint();
    void turnTo(IntroStep target);
    void lower();
    void raiseBack();
    void blurOn(double seconds);
    void blurOff(double seconds);
    void restack();
    void watchSystem();
    void screensChanged();
    void focusChanged(QWindow* focus);
    void watchOtherProgram();
    bool isOurs(const QWidget* window) const;
    void end(bool leaving);
    void tearDown();
    IntroActions makeActions();
    // Runs `body` unless this intro is gone by then.
    std::function<void()> guarded(std::function<void()> body);

    AppModel& model_;
    Services services_;
    std::optional<IntroReturn> returning_;
    std::function<void()> onClose_;
    std::unique_ptr<IntroState> state_;
    QPointer<IntroWindow> window_;
    QPointer<IntroWindow> hint_;
    IntroView* view_ = nullptr;
    // Shared: both outlive the intro until their fade-out ends.
    std::shared_ptr<IntroBlur> blur_;
    std::shared_ptr<IntroSnowSound> snowSound_;
    std::optional<ScreenEffect> chosen_ = ScreenEffect::snowfall;
    std::optional<ScreenEffect> asked_;
    bool hasTried_ = false;
    bool isCardUp_ = false;
    bool isTurning_ = false;
    bool screensAsleep_ = false;
    bool lowered_ = false;
    bool ended_ = false;
    // When the intro's own show went up, to tell a show that could not play.
    std::optional<Duration> playedAt_;
    bool wasPlaying_ = false;
    std::vector<QMetaObject::Connection> watches_;
    std::optional<std::uint64_t> systemListener_;
    Task showTask_;
    Task turnTask_;
    Task fadingIn_;
    Task leaveTask_;
    Task otherProgramTask_;
    Task raiseTask_;
    Task restackTask_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quillet
