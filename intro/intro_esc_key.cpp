#include "intro/intro_esc_key.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "intro/intro_key_pictures.h"

namespace quillet {

IntroEscKey::IntroEscKey(FocusClockPtr clock, RunSource run, std::function<void()> press, QWidget* parent)
    : QWidget(parent), clock_(std::move(clock)), run_(std::move(run)), press_(std::move(press))
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1000 / 30);
    connect(&timer_, &QTimer::timeout, this, [this] {
        update();
        refreshTimer();
    });
}

QSize IntroEscKey::sizeHint() const
{
    return {int(IntroKeyPictures::kEscWidth), int(std::ceil(IntroKeyPictures::kEscHeight))};
}

void IntroEscKey::setDark(bool dark)
{
    dark_ = dark;
    update();
}

bool IntroEscKey::isDown() const
{
    if (held_)
        return true;
    const Duration now = clock_ ? clock_->now() : Duration::zero();
    return IntroBeats::escMoment(now, run_()).keyDown;
}

void IntroEscKey::refreshTimer()
{
    // A loop past its end shows nothing more: its clock stops.
    const auto run = run_();
    const Duration now = clock_ ? clock_->now() : Duration::zero();
    if (isVisible() && run && run->runningAt(now)) {
        if (!timer_.isActive())
            timer_.start();
    } else {
        timer_.stop();
    }
}

void IntroEscKey::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshTimer();
}

void IntroEscKey::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
}

void IntroEscKey::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    held_ = true;
    update();
}

void IntroEscKey::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !held_)
        return;
    held_ = false;
    update();
    if (rect().contains(event->position().toPoint()) && press_)
        press_();
}

void IntroEscKey::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, IntroKeyPictures::escKey(dark_, isDown(), devicePixelRatioF()));
}

} // namespace quillet
