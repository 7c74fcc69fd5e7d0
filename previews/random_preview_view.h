// A widget that shows the random choice's picture and steps it every 2.5 s
// on the continuous clock while it is live and Reduce Motion is off. The
// wait starts over whenever that changes, so a picture made live again
// shows its next effect 2.5 s later; it goes with the widget.
#pragma once

#include <QWidget>

#include "core/task.h"
#include "previews/preview_clock.h"
#include "previews/random_preview_picture.h"

namespace quillet {

class RandomPreviewView : public QWidget {
    Q_OBJECT

public:
    RandomPreviewView(Schedule schedule, PreviewClock clock = steadyPreviewNow, QWidget* parent = nullptr);

    void setLive(bool live);
    void setReduceMotion(bool on);
    void setScreenRecording(ScreenRecordingStatus status);
    void setShowsSign(bool shows);

    bool isAnimating() const { return inputs_.isLive && !inputs_.reduceMotion; }
    bool isStepPending() const { return stepping_.pending(); }
    int step() const { return picture_.step(); }
    // The effect that shows now; none without candidates.
    std::optional<ScreenEffect> effect();
    RandomPreviewPicture::Inputs inputs() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restartStepping();
    void waitForStep();
    void resubscribe();

    Schedule schedule_;
    PreviewClock clock_;
    RandomPreviewPicture picture_;
    RandomPreviewPicture::Inputs inputs_;
    Task stepping_;
};

} // namespace quillet
