// A drawn Esc key that presses itself with the Esc loop, and on a click.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "core/focus_clock.h"
#include "core/intro_beats.h"
#include "intro/intro_key_hold.h"
#include "intro/intro_loop_clock.h"

namespace quillet {

class IntroEscKey final : public QWidget {
    Q_OBJECT
public:
    using RunSource = IntroLoopClock::RunSource;

    IntroEscKey(FocusClockPtr clock, RunSource run, std::function<void()> press, QWidget* parent = nullptr);

    void setDark(bool dark);
    // Down by the loop now, or held under the mouse.
    bool isDown() const;
    // The loop's clock runs only while there is a loop and the key is shown.
    void refreshTimer() { loop_->refresh(); }
    bool ticking() const { return loop_->ticking(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    IntroLoopClock* loop_;
    std::function<void()> press_;
    bool dark_ = false;
    IntroKeyHold hold_;
};

} // namespace quillet
