/*
 * Tracks one hold from press to release, so a release counts as a click only after a press taken
 * here.
 */
#include "intro/intro_key_hold.h"

#include <QMouseEvent>
#include <QWidget>

namespace quillet {

void IntroKeyHold::press(QWidget& key, const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    held_ = true;
    key.update();
}

bool IntroKeyHold::release(QWidget& key, const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton || !held_)
        return false;
    // Let go before the position test, so releasing outside also raises the key.
    held_ = false;
    key.update();
    return key.rect().contains(event.position().toPoint());
}

} // namespace quillet
