// The first-run intro as far as it is built: one welcome window whose "Done"
// ends the intro, so a new user's break reminder starts. The intro's own pages
// (the timer, the Esc and play keys, the effects) take its place later.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/intro_controller.h"

namespace quillet {

class AppModel;

class WelcomeIntro final : public IntroController {
public:
    WelcomeIntro(AppModel& model, bool opensOnEffects, std::optional<IntroReturn> returning,
        std::function<void()> onClose);
    ~WelcomeIntro() override;

    void start() override;
    void show() override;
    // What "Done" does: the intro is finished, its window closes, the break
    // reminder starts.
    void finish();

    QWidget* window() const { return window_; }

private:
    AppModel& model_;
    bool opensOnEffects_;
    std::optional<IntroReturn> returning_;
    std::function<void()> onClose_;
    QPointer<QWidget> window_;
    bool finished_ = false;
};

} // namespace quillet
