/*
 * Paints the Esc key up or down and calls press_ after a completed click. Whether it is down is
 * not stored but worked out at each paint, from the mouse hold first and then from the loop's run
 * and time.
 */
#include "intro/intro_esc_key.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "intro/intro_key_pictures.h"

namespace quillet {

IntroEscKey::IntroEscKey(FocusClockPtr clock, RunSource run, std::function<void()> press, QWidget* parent)
    : QWidget(parent), loop_(new IntroLoopClock(this, std::move(clock), std::move(run))), press_(std::move(press))
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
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
    // A hold wins over the loop, which may have the key up at that moment.
    if (hold_.isHeld())
        return true;
    return IntroBeats::escMoment(loop_->now(), loop_->run()).keyDown;
}

void IntroEscKey::mousePressEvent(QMouseEvent* event) { hold_.press(*this, *event); }

void IntroEscKey::mouseReleaseEvent(QMouseEvent* event)
{
    // release() is called first, so the hold learns of the release even when press_ is empty.
    if (hold_.release(*this, *event) && press_)
        press_();
}

void IntroEscKey::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, IntroKeyPictures::escKey(dark_, isDown(), devicePixelRatioF()));
}

} // namespace quillet
