/*
 * Ties an option's picture to its widget: setters change the inputs, and the host decides whether
 * the widget needs ticks, a repaint or a new step timer. Inputs that bear on stepping go through
 * `restartStepping`, the others straight to `changed`; equal values return early so they do not
 * restart the wait. Showing, resizing and painting also settle the subscription again.
 */
#include "previews/option_picture_host.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace quillet {

// `clock_` must stay declared before `picture_`, whose start time is read from it during
// construction.
OptionPictureHost::OptionPictureHost(QWidget* owner, EffectOption option, std::optional<EffectPicker> picker,
    Schedule schedule, PreviewClock clock)
    : QObject(owner)
    , owner_(owner)
    , schedule_(std::move(schedule))
    , clock_(std::move(clock))
    , picture_(std::move(option), picker, clock_())
{
    width_ = owner_->width();
    owner_->installEventFilter(this);
}

EffectOptionPicture::Now OptionPictureHost::now() const
{
    // The stored inputs carry no current time; it is stamped on a copy at each call.
    EffectOptionPicture::Now now = inputs_;
    now.now = clock_();
    return now;
}

void OptionPictureHost::setOption(const EffectOption& option)
{
    if (option == picture_.option())
        return;
    picture_ = EffectOptionPicture(option, picture_.picker(), clock_());
    restartStepping();
}

void OptionPictureHost::setLive(bool live)
{
    if (live == inputs_.isLive)
        return;
    inputs_.isLive = live;
    restartStepping();
}

void OptionPictureHost::setReduceMotion(bool on)
{
    if (on == inputs_.reduceMotion)
        return;
    inputs_.reduceMotion = on;
    restartStepping();
}

void OptionPictureHost::setScreenRecording(ScreenRecordingStatus status)
{
    if (status == inputs_.screenRecording)
        return;
    inputs_.screenRecording = status;
    changed();
}

void OptionPictureHost::setShowsSign(bool shows)
{
    if (shows == inputs_.showsSign)
        return;
    inputs_.showsSign = shows;
    changed();
}

void OptionPictureHost::setMostRate(PreviewTicker::Rate rate)
{
    most_ = rate;
    resubscribe();
}

void OptionPictureHost::changed()
{
    resubscribe();
    owner_->update();
}

void OptionPictureHost::restartStepping()
{
    // The wait starts over, so a picture made live again steps 2.5 s later.
    stepping_.cancel();
    if (picture_.steps(inputs_) && schedule_)
        waitForStep();
    changed();
}

void OptionPictureHost::waitForStep()
{
    // The task goes with this object, so the action never outlives it.
    stepping_ = Task::start(schedule_, RandomPreviewPicture::kStep, Duration::zero(), [this] {
        picture_.advance(now());
        // Each step books the next one, so cancelling the pending task ends the whole chain.
        waitForStep();
        changed();
    });
}

void OptionPictureHost::resubscribe()
{
    PreviewTicker* ticker = PreviewTicker::of(owner_);
    if (!ticker)
        return;
    if (owner_->isVisible() && picture_.needsTicks(now(), width_)) {
        const PreviewTicker::Rate rate = picture_.rate(now());
        // A limit of fifteen replaces the picture's own rate; otherwise that rate is used as it
        // is.
        ticker->subscribe(owner_, most_ == PreviewTicker::Rate::fifteen ? most_ : rate);
    } else {
        ticker->unsubscribe(owner_);
    }
}

bool OptionPictureHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == owner_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Resize: resubscribe(); break;
        case QEvent::Hide:
            // Unsubscribes directly, since Qt still reports a minimised window's widgets as
            // visible when their hide event comes.
            if (PreviewTicker* ticker = PreviewTicker::of(owner_))
                ticker->unsubscribe(owner_);
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void OptionPictureHost::paint(QPainter& painter, const QRectF& picture)
{
    const bool widthChanged = picture.width() != width_;
    // Stored before the checks below, because `needsTicks` and `resubscribe` judge by the new
    // width.
    width_ = picture.width();
    PreviewTicker* ticker = PreviewTicker::of(owner_);
    picture_.paint(painter, picture, now(), ticker ? &ticker->cache() : nullptr);
    // A fade that just ended, or a picture that turned small, lets the ticker go.
    if (ticker && (widthChanged || ticker->isSubscribed(owner_)) && !picture_.needsTicks(now(), width_))
        ticker->unsubscribe(owner_);
    else if (ticker && widthChanged)
        resubscribe();
}

} // namespace quillet
