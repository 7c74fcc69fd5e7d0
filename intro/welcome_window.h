// The welcome window: a normal window of the window manager around the
// welcome view. The user changes only its width; its height always fits
// the content laid out at that width.
#pragma once

#include <QWidget>

#include "intro/welcome_sources.h"

namespace quillet {

class WelcomeView;

class WelcomeWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStartWidth = 860;
    static constexpr int kMinimumWidth = 440;

    explicit WelcomeWindow(WelcomeSources sources, QWidget* parent = nullptr);

    WelcomeView* view() const { return view_; }
    // Shows it, in front and with the keyboard.
    void present();

private:
    WelcomeView* view_;
};

} // namespace quillet
