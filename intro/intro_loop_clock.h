// The clock of a drawn key loop: where the loop is now, and a 30 Hz repaint
// of its owner that runs only while the owner is shown and the loop runs.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

#include "core/duration.h"
#include "core/focus_clock.h"
#include "core/intro_beats.h"

class QWidget;

namespace quillet {

class IntroLoopClock final : public QObject {
    Q_OBJECT
public:
    using RunSource = std::function<std::optional<IntroBeats::Run>()>;

    // `drawable`: whether the owner has anything to animate at all.
    IntroLoopClock(QWidget* owner, FocusClockPtr clock, RunSource run, std::function<bool()> drawable = {});

    Duration now() const { return clock_ ? clock_->now() : Duration::zero(); }
    std::optional<IntroBeats::Run> run() const { return run_(); }
    // A loop past its end shows nothing more: its clock stops.
    void refresh();
    bool ticking() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* owner_;
    FocusClockPtr clock_;
    RunSource run_;
    std::function<bool()> drawable_;
    QTimer timer_;
};

} // namespace quillet
