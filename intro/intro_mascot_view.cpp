/*
 * Animates the mascot in a fixed square by rendering a fresh picture on each paint. The timer only
 * asks for repaints; the pose comes from the time since construction, so late or skipped ticks
 * don't slow the motion.
 */
#include "intro/intro_mascot_view.h"

#include <QPainter>

#include <cmath>

#include "intro/intro_mascot.h"

namespace quillet {

IntroMascotView::IntroMascotView(FocusClockPtr clock, bool still, QWidget* parent)
    : QWidget(parent), clock_(std::move(clock)), still_(still), start_(clock_ ? clock_->now() : Duration::zero())
{
    setFixedSize(90, 90);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1000 / 30);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

double IntroMascotView::seconds() const
{
    if (still_ || !clock_)
        return 0;
    return (clock_->now() - start_).toSeconds();
}

void IntroMascotView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!still_)
        timer_.start();
}

void IntroMascotView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // start_ is kept while hidden, so the motion resumes at the pose the clock has reached.
    timer_.stop();
}

void IntroMascotView::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    // Rendered in device pixels: 90 at a ratio of 1.5 gives 135.
    const int side = int(std::lround(width() * dpr));
    QImage picture = IntroMascot::render(side, still_ ? IntroMascotMotion::Pose {} : IntroMascotMotion::pose(seconds()));
    picture.setDevicePixelRatio(dpr);
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

} // namespace quillet
