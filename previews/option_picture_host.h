// Keeps an option's picture for the widget that paints it (a tile, a row's
// thumbnail, a pane's picture): the picture's view state, its subscription
// to the window's ticker while it moves and can be seen, and the random
// picture's 2.5 s steps while it is live and Reduce Motion is off. The
// widget paints it itself, so the picture has no accessibility object.
#pragma once

#include <QObject>
#include <QRectF>

#include "core/task.h"
#include "previews/effect_option_picture.h"
#include "previews/preview_clock.h"

class QPainter;
class QWidget;

namespace quillet {

class OptionPictureHost : public QObject {
    Q_OBJECT

public:
    // Goes with `owner`, whose show, hide and resize it watches. Without a
    // schedule the random picture never steps.
    OptionPictureHost(QWidget* owner, EffectOption option, std::optional<EffectPicker> picker, Schedule schedule,
        PreviewClock clock = steadyPreviewNow);

    // Another option is another picture, with a start of its own.
    void setOption(const EffectOption& option);
    void setLive(bool live);
    void setReduceMotion(bool on);
    void setScreenRecording(ScreenRecordingStatus status);
    void setShowsSign(bool shows);
    // The most repaints a second it asks for: grid tiles take fifteen.
    void setMostRate(PreviewTicker::Rate rate);

    EffectOptionPicture& picture() { return picture_; }
    EffectOptionPicture::Now now() const;
    bool isStepPending() const { return stepping_.pending(); }

    // Into `picture` of the owner; the owner clips.
    void paint(QPainter& painter, const QRectF& picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restartStepping();
    void waitForStep();
    void resubscribe();
    void changed();

    QWidget* owner_;
    Schedule schedule_;
    PreviewClock clock_;
    EffectOptionPicture picture_;
    EffectOptionPicture::Now inputs_;
    PreviewTicker::Rate most_ = PreviewTicker::Rate::thirty;
    // The width last painted; the random picture is still under 100 points.
    double width_ = 0;
    Task stepping_;
};

} // namespace quillet
